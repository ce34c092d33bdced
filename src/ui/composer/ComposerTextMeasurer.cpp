#include "ui/composer/ComposerTextMeasurer.h"

#include "ui/composer/ComposerPresentationController.h"
#include "ui/kit/QuorKitRules.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QEvent>
#include <QGuiApplication>
#include <QTextOption>
#include <cmath>

ComposerTextMeasurer::ComposerTextMeasurer(QObject* parent)
    : QObject(parent)
    , m_font(QGuiApplication::font())
{
    // As the editor's text field lays out its text: no document margin, wrapping at word
    // boundaries or anywhere in a long word; its metrics follow the windows' text rendering.
    m_document.setDocumentMargin(0);
    QTextOption option = m_document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(option);
    m_document.setUndoRedoEnabled(false);
    // A change of the application font is the desktop's stand-in for a new text size.
    qGuiApp->installEventFilter(this);
}

bool ComposerTextMeasurer::eventFilter(QObject* watched, QEvent* event)
{
    // The body font usually follows the application font, but through its own change signal, after
    // this event. Measure once the event has been handled everywhere: through setFont() when the
    // body font moved, else from the queued call.
    if (watched == qGuiApp && event->type() == QEvent::ApplicationFontChange && !m_applicationFontPending) {
        m_applicationFontPending = true;
        QMetaObject::invokeMethod(this, [this] {
            if (m_applicationFontPending)
                publishHeight();
        }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ComposerTextMeasurer::setController(ComposerPresentationController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit controllerChanged();
}

void ComposerTextMeasurer::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    emit textChanged();
    publishHeight();
}

void ComposerTextMeasurer::setFont(const QFont& font)
{
    if (m_font == font && m_font.resolveMask() == font.resolveMask())
        return;
    m_font = font;
    emit fontChanged();
    publishHeight();
}

void ComposerTextMeasurer::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit widthChanged();
    // Layout jitter of half a point or less starts no measurement.
    if (width > 0 && std::abs(width - m_measuredWidth) > 0.5) {
        m_measuredWidth = width;
        emit measuredWidthChanged();
        publishHeight();
    }
}

void ComposerTextMeasurer::setEditorHeight(double height)
{
    if (m_editorHeight == height)
        return;
    const bool wasMultiLine = multiLine();
    m_editorHeight = height;
    emit editorHeightChanged();
    if (multiLine() != wasMultiLine) {
        emit multiLineChanged();
        // Measured once the new height has been taken everywhere: a report now would change
        // the height while the editor's binding is still writing it (a binding loop), and the
        // height it brings is decided from this very report.
        if (!m_remeasurePending) {
            m_remeasurePending = true;
            QMetaObject::invokeMethod(this, [this] {
                if (m_remeasurePending)
                    publishHeight();
            }, Qt::QueuedConnection);
        }
    }
}

void ComposerTextMeasurer::publishHeight()
{
    m_applicationFontPending = false;
    m_remeasurePending = false;
    if (!m_complete || !(m_measuredWidth > 0))
        return;
    const double deduction = multiLine() ? 2 * multiLinePadding : 0;
    const double usableWidth = std::max(m_measuredWidth - deduction, 1.0);

    m_document.setUseDesignMetrics(QuorKitRules::textItemsUseDesignMetrics());
    // An empty editor measures as one line of a single space.
    m_document.setDefaultFont(m_font);
    m_document.setPlainText(m_text.isEmpty() ? QStringLiteral(" ") : m_text);
    m_document.setTextWidth(usableWidth);
    // A multi-line editor keeps its text a padding away from its top and bottom edges: the height
    // it needs counts both, or its last line would sit on the controls right under the editor.
    const double padding = multiLine() ? 2 * multiLinePadding : 0;
    const double textHeight = std::ceil(m_document.documentLayout()->documentSize().height()) + padding;
    // Ascent plus descent plus leading: the full line box.
    const double lineHeight = std::ceil(QFontMetricsF(m_font).lineSpacing());

    emit reported(textHeight, lineHeight);
    if (m_controller)
        m_controller->textHeightChanged(textHeight, lineHeight);
}

void ComposerTextMeasurer::classBegin()
{
    m_complete = false;
}

void ComposerTextMeasurer::componentComplete()
{
    // The bindings have all arrived: one measurement instead of one per property set.
    m_complete = true;
    publishHeight();
}
