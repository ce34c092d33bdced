/*
 * Presents provider sections as a list in which each section carries a nested model of its rows.
 * m_rows runs parallel to the section entries, index for index, and the row hooks keep it so
 * through inserts, removals and moves. Changes to a section's rows go to its nested model through
 * sync(), while data() serves the section's own fields and hands out the nested model as an
 * object.
 */
#include "ui/models/ModelPickerSectionList.h"

#include <QQmlEngine>

ModelPickerSectionList::ModelPickerSectionList(QObject* parent) : KeyedListModel(parent) {}

ModelPickerSectionList::~ModelPickerSectionList() = default;

void ModelPickerSectionList::rowInserted(int row)
{
    auto* rows = new ModelPickerRowList(this);
    // The model reaches QML through RowsRole; C++ ownership keeps the QML garbage collector from
    // deleting what m_rows still owns.
    QQmlEngine::setObjectOwnership(rows, QQmlEngine::CppOwnership);
    rows->sync(itemAt(row).rows);
    m_rows.insert(m_rows.begin() + row, std::unique_ptr<ModelPickerRowList, Later>(rows));
}

void ModelPickerSectionList::rowRemoved(int row) { m_rows.erase(m_rows.begin() + row); }

void ModelPickerSectionList::rowMoved(int from, int to)
{
    // The target index counts after the removal. Moving 0 to 2 in A, B, C first leaves B, C and
    // then inserts at 2, giving B, C, A.
    auto moving = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moving));
}

void ModelPickerSectionList::rowUpdated(int row, const ModelPickerSectionEntry& before)
{
    // The nested model is synced in place, never replaced, so a pointer a delegate already has
    // stays good.
    if (before.rows != itemAt(row).rows)
        m_rows.at(size_t(row))->sync(itemAt(row).rows);
}

bool ModelPickerSectionList::shownTheSame(const ModelPickerSectionEntry& a, const ModelPickerSectionEntry& b) const
{
    // The rows have their own model; only the section's own fields redraw it.
    ModelPickerSectionEntry left = a;
    // With the rows made equal, the defaulted comparison covers every other field, including any
    // added to the entry later.
    left.rows = b.rows;
    return left == b;
}

QVariant ModelPickerSectionList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ModelPickerSectionEntry& section = itemAt(index.row());
    switch (role) {
    case ProviderIDRole: return section.providerID;
    case Qt::DisplayRole:
    case TitleRole: return section.title;
    case SubtitleRole: return section.subtitle;
    case StatusRole: return section.status;
    case StatusReasonRole: return section.statusReason;
    case IsExpandedRole: return section.isExpanded;
    case IsReadyRole: return section.isReady;
    case NeedsKeyRole: return section.needsKey;
    case HasActionRole: return section.hasAction;
    case FooterRole: return section.footer;
    case ModelCountRole: return section.modelCount;
    case ShowsSeeAllRole: return section.showsSeeAll;
    case RowsRole: return QVariant::fromValue<QObject*>(rowsAt(index.row()));
    default: return {};
    }
}

QHash<int, QByteArray> ModelPickerSectionList::roleNames() const
{
    return {{ProviderIDRole, "providerID"}, {TitleRole, "title"},         {SubtitleRole, "subtitle"},
            {StatusRole, "status"},         {StatusReasonRole, "statusReason"}, {IsExpandedRole, "isExpanded"},
            {IsReadyRole, "isReady"},       {NeedsKeyRole, "needsKey"},   {HasActionRole, "hasAction"},
            {FooterRole, "footer"},         {ModelCountRole, "modelCount"}, {ShowsSeeAllRole, "showsSeeAll"},
            {RowsRole, "rows"}};
}
