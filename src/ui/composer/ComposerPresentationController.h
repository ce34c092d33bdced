#pragma once

#include "ui/composer/ComposerPresentationState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The composer's presentation state and height model: which look the card has, and how tall the
// editor and the card are for the measured draft. One per composer, created with it.
class ComposerPresentationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ComposerPresentation::ComposerPresentationState state READ state NOTIFY stateChanged)
    Q_PROPERTY(double measuredTextHeight READ measuredTextHeight NOTIFY measuredTextHeightChanged)
    Q_PROPERTY(double measuredLineHeight READ measuredLineHeight NOTIFY measuredLineHeightChanged)
    // The last inputs of the state rule. They matter to the heights (an expanded editor grows
    // further while focused), so bindings over editorHeight()/resolvedHeight() can follow them.
    Q_PROPERTY(bool isEditorFocused READ isEditorFocused NOTIFY flagsChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY flagsChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY flagsChanged)
    Q_PROPERTY(bool draftIsEmpty READ draftIsEmpty NOTIFY flagsChanged)
    Q_PROPERTY(bool hasConnectedProvider READ hasConnectedProvider NOTIFY flagsChanged)

public:
    static constexpr double minimumTextHeight = 22;
    static constexpr double maximumTextHeight = 168;

    explicit ComposerPresentationController(QObject* parent = nullptr);

    ComposerPresentationState state() const { return m_state; }
    double measuredTextHeight() const { return m_measuredTextHeight; }
    double measuredLineHeight() const { return m_measuredLineHeight; }
    bool isEditorFocused() const { return m_isEditorFocused; }
    bool isGenerating() const { return m_isGenerating; }
    bool isRecording() const { return m_isRecording; }
    bool draftIsEmpty() const { return m_draftIsEmpty; }
    bool hasConnectedProvider() const { return m_hasConnectedProvider; }

    // The state rule over the composer's inputs: a connected provider, editor focus, a running
    // request, running dictation and a draft that is blank after trimming.
    Q_INVOKABLE void sync(bool provider, bool focus, bool running, bool recording, bool draftEmpty);
    // Bookkeeping once a sent draft has been cleared; stillFocused is the editor focus then.
    Q_INVOKABLE void didSend(bool stillFocused);
    // A measurement from the text editor: the draft's rounded-up height and the font's line height.
    Q_INVOKABLE void textHeightChanged(double height, double lineHeight);

    Q_INVOKABLE double editorHeight(double availableHeight, bool hasAttachments, bool isLandscape) const;
    Q_INVOKABLE double resolvedHeight(bool hasAttachments, double availableHeight, bool isLandscape) const;

signals:
    void stateChanged();
    void measuredTextHeightChanged();
    void measuredLineHeightChanged();
    void flagsChanged();

private:
    ComposerPresentationState ruleState(bool draftEmpty) const;
    void setFlags(bool provider, bool focused, bool running, bool recording, bool draftEmpty);
    void setState(ComposerPresentationState state);
    double baseEditorHeight() const;

    ComposerPresentationState m_state = ComposerPresentationState::Collapsed;
    double m_measuredTextHeight = minimumTextHeight;
    double m_measuredLineHeight = 22;
    bool m_isEditorFocused = false;
    bool m_isGenerating = false;
    bool m_isRecording = false;
    bool m_draftIsEmpty = true;
    bool m_hasConnectedProvider = true;
};
