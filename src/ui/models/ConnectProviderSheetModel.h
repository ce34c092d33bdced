#pragma once

#include "EngineFollower.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>


// The connect-provider sheet: the catalogue of providers that take a key, narrowed by a search
// text, each row marked connected or not, and the path of the sheet's own navigation (empty:
// the catalogue; one id: that provider's key page). The rows are the visible providers.
class ConnectProviderSheetModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AgentEngine* engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(bool allowsSkip READ allowsSkip WRITE setAllowsSkip NOTIFY allowsSkipChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(LoadState loadState READ loadState NOTIFY loadStateChanged)
    Q_PROPERTY(bool showsSearch READ showsSearch NOTIFY catalogueChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY catalogueChanged)
    Q_PROPERTY(QStringList navigationPath READ navigationPath NOTIFY navigationPathChanged)
    // Escape and clicks outside leave the sheet open: no skipping and nothing connected yet.
    Q_PROPERTY(bool interactiveDismissDisabled READ interactiveDismissDisabled NOTIFY interactiveDismissDisabledChanged)
    Q_PROPERTY(QString leaveTitle READ leaveTitle NOTIFY allowsSkipChanged)

public:
    enum class LoadState { Loading, Loaded, Empty };
    Q_ENUM(LoadState)
    enum Role { ProviderIDRole = Qt::UserRole + 1, NameRole, DescriptionRole, ShortHostRole, IsConnectedRole, AccessibleNameRole };

    explicit ConnectProviderSheetModel(QObject* parent = nullptr);

    AgentEngine* engine() const { return m_engine.engine(); }
    void setEngine(AgentEngine* engine);
    bool allowsSkip() const { return m_allowsSkip; }
    void setAllowsSkip(bool allowsSkip);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    LoadState loadState() const { return m_loadState; }
    bool showsSearch() const;
    int visibleCount() const { return int(m_visible.size()); }
    QStringList navigationPath() const { return m_path; }
    bool interactiveDismissDisabled() const;
    QString leaveTitle() const;
    QStringList visibleProviderIDs() const { return m_visible; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Evaluates the catalogue: loading, then at once loaded or empty. Run when the sheet shows
    // and by "Try Again". Without an engine it stays loading until one is set.
    Q_INVOKABLE void evaluate();
    Q_INVOKABLE void clearSearch() { setSearchText({}); }
    Q_INVOKABLE void open(const QString& providerID);
    Q_INVOKABLE void back();
    // The footer button: `skipped`, then `closeRequested`.
    Q_INVOKABLE void leave();
    // A key page saved a key: back to the catalogue, then `connected`; the sheet stays open.
    void providerConnected();

signals:
    void engineChanged();
    void allowsSkipChanged();
    void searchTextChanged();
    void loadStateChanged();
    void catalogueChanged();
    void navigationPathChanged();
    void interactiveDismissDisabledChanged();
    void connected();
    void skipped();
    void closeRequested();

private:
    void rebuild();
    void setLoadState(LoadState state);
    void setPath(const QStringList& path);

    EngineFollower m_engine;
    bool m_allowsSkip = false;
    QString m_searchText;
    LoadState m_loadState = LoadState::Loading;
    QStringList m_path;
    QStringList m_visible;
    bool m_dismissDisabled = true;
    bool m_evaluationPending = false;
};
