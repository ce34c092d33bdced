#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTextDocument>
#include <QtQml/qqmlregistration.h>

class ComposerPresentationController;

// Measures the composer's draft the way the editor's text field lays it out, and reports the
// rounded-up text and line heights to the presentation controller. It measures only on the
// editor's triggers (a real width change, the draft, the layout mode, the font, the application
// font), never on every layout pass.
class ComposerTextMeasurer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ComposerPresentationController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // The width the editor is offered; only a move of more than half a point is taken.
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(double measuredWidth READ measuredWidth NOTIFY measuredWidthChanged)
    Q_PROPERTY(double editorHeight READ editorHeight WRITE setEditorHeight NOTIFY editorHeightChanged)
    // Above 35 points the editor is a padded multi-line block, at or below a centred single line.
    Q_PROPERTY(bool multiLine READ multiLine NOTIFY multiLineChanged)

public:
    static constexpr double singleLineMaximum = 35;
    static constexpr double multiLinePadding = 10;

    explicit ComposerTextMeasurer(QObject* parent = nullptr);

    ComposerPresentationController* controller() const { return m_controller; }
    void setController(ComposerPresentationController* controller);
    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    double width() const { return m_width; }
    void setWidth(double width);
    double measuredWidth() const { return m_measuredWidth; }
    double editorHeight() const { return m_editorHeight; }
    void setEditorHeight(double height);
    bool multiLine() const { return m_editorHeight > singleLineMaximum; }

    // Lays the draft out at the measured width (less the multi-line padding) and reports the
    // heights; nothing while no width has arrived.
    Q_INVOKABLE void publishHeight();

    void classBegin() override;
    void componentComplete() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void controllerChanged();
    void textChanged();
    void fontChanged();
    void widthChanged();
    void measuredWidthChanged();
    void editorHeightChanged();
    void multiLineChanged();
    // Every report, also one that the controller's dead band then ignores.
    void reported(double textHeight, double lineHeight);

private:
    QPointer<ComposerPresentationController> m_controller;
    QString m_text;
    QFont m_font;
    double m_width = 0;
    double m_measuredWidth = 0;
    double m_editorHeight = 0;
    bool m_complete = true;
    bool m_applicationFontPending = false;
    bool m_remeasurePending = false;
    // Kept between measurements so a report lays the text out once and allocates no new document.
    QTextDocument m_document;
};
