#include "ui/composer/ComposerPresentationController.h"

#include <algorithm>
#include <cmath>

namespace {
// Heights in points: the one-row card, the card's chrome around a multi-line editor, the
// attachment strip, and the editor of a one-row card.
constexpr double oneRowCard = 56;
constexpr double multiLineChrome = 58;
constexpr double attachmentStrip = 60;
constexpr double oneRowEditor = 34;
constexpr double deadBand = 0.5;

// Moves by more than the dead band. A NaN on either side compares false: no move.
bool movesBeyondDeadBand(double next, double current)
{
    return std::abs(next - current) > deadBand;
}

// The larger of a measured value and a constant floor; a value that is not a number gives the
// floor (std::max would hand the NaN back).
double atLeast(double floor, double value)
{
    return value > floor ? value : floor;
}
}

ComposerPresentationController::ComposerPresentationController(QObject* parent)
    : QObject(parent)
{
}

void ComposerPresentationController::sync(bool provider, bool focus, bool running, bool recording, bool draftEmpty)
{
    setFlags(provider, provider && focus, running, recording, draftEmpty);
    setState(ruleState(draftEmpty));
}

void ComposerPresentationController::didSend(bool stillFocused)
{
    if (movesBeyondDeadBand(minimumTextHeight, m_measuredTextHeight)) {
        m_measuredTextHeight = minimumTextHeight;
        emit measuredTextHeightChanged();
    }
    setFlags(m_hasConnectedProvider, m_hasConnectedProvider && stillFocused, m_isGenerating, m_isRecording, true);
    setState(ruleState(true));
}

void ComposerPresentationController::textHeightChanged(double height, double lineHeight)
{
    const double line = lineHeight <= 1 ? 1 : lineHeight;
    if (movesBeyondDeadBand(line, m_measuredLineHeight)) {
        m_measuredLineHeight = line;
        emit measuredLineHeightChanged();
    }
    // std::clamp passes a NaN through, and the dead band then ignores it.
    const double text = std::clamp(height, minimumTextHeight, maximumTextHeight);
    if (movesBeyondDeadBand(text, m_measuredTextHeight)) {
        m_measuredTextHeight = text;
        emit measuredTextHeightChanged();
    }
}

double ComposerPresentationController::baseEditorHeight() const
{
    const double twoLines = 2 * m_measuredLineHeight;
    switch (m_state) {
    case ComposerPresentationState::Unavailable:
    case ComposerPresentationState::Collapsed:
    case ComposerPresentationState::Generating:
    case ComposerPresentationState::Recording:
        return oneRowEditor;
    case ComposerPresentationState::Focused:
        return std::min(atLeast(52, twoLines), maximumTextHeight);
    case ComposerPresentationState::Expanded:
        if (m_isEditorFocused) {
            const double focusedFloor = std::min(atLeast(52, twoLines), maximumTextHeight);
            return std::min(atLeast(focusedFloor, m_measuredTextHeight), maximumTextHeight);
        } else {
            const double floor = atLeast(44, twoLines);
            return std::min(atLeast(floor, m_measuredTextHeight), atLeast(64, floor));
        }
    }
    return oneRowEditor;
}

double ComposerPresentationController::editorHeight(double availableHeight, bool hasAttachments, bool isLandscape) const
{
    const double base = baseEditorHeight();
    const bool grows = m_state == ComposerPresentationState::Focused || m_state == ComposerPresentationState::Expanded;
    if (!grows || !(availableHeight > 0))
        return base;
    // The whole card takes at most a share of the room, but the editor keeps at least one line.
    const double line = m_measuredLineHeight;
    const double chrome = multiLineChrome + (hasAttachments ? attachmentStrip : 0);
    const double share = availableHeight * (isLandscape ? 0.42 : 0.30);
    const double limit = std::max(std::max(share, chrome + line) - chrome, line);
    return std::min(base, limit);
}

double ComposerPresentationController::resolvedHeight(bool hasAttachments, double availableHeight, bool isLandscape) const
{
    const double strip = hasAttachments ? attachmentStrip : 0;
    switch (m_state) {
    case ComposerPresentationState::Unavailable:
    case ComposerPresentationState::Recording:
        return oneRowCard;
    case ComposerPresentationState::Collapsed:
    case ComposerPresentationState::Generating:
        return oneRowCard + strip;
    case ComposerPresentationState::Focused:
    case ComposerPresentationState::Expanded:
        return editorHeight(availableHeight, hasAttachments, isLandscape) + multiLineChrome + strip;
    }
    return oneRowCard;
}

ComposerPresentationState ComposerPresentationController::ruleState(bool draftEmpty) const
{
    // A missing provider wins over everything, dictation over focus, focus over a running request.
    if (!m_hasConnectedProvider)
        return ComposerPresentationState::Unavailable;
    if (m_isRecording)
        return ComposerPresentationState::Recording;
    if (m_isEditorFocused)
        return draftEmpty ? ComposerPresentationState::Focused : ComposerPresentationState::Expanded;
    if (m_isGenerating)
        return ComposerPresentationState::Generating;
    return draftEmpty ? ComposerPresentationState::Collapsed : ComposerPresentationState::Expanded;
}

void ComposerPresentationController::setFlags(bool provider, bool focused, bool running, bool recording, bool draftEmpty)
{
    const bool changed = provider != m_hasConnectedProvider || focused != m_isEditorFocused
        || running != m_isGenerating || recording != m_isRecording || draftEmpty != m_draftIsEmpty;
    m_hasConnectedProvider = provider;
    m_isEditorFocused = focused;
    m_isGenerating = running;
    m_isRecording = recording;
    m_draftIsEmpty = draftEmpty;
    if (changed)
        emit flagsChanged();
}

void ComposerPresentationController::setState(ComposerPresentationState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}
