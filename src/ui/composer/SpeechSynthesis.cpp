/*
 * Reads messages aloud through a synthesizer after removing their Markdown marks. speak() records
 * the message id and the utterance number, and the synthesizer's end reports come back queued to
 * utteranceEnded(), which clears the id only if the number is still the current one.
 */
#include "ui/composer/SpeechSynthesis.h"

#include "platform/Logging.h"
#include "platform/QtSpeechSynthesizer.h"

#include <QRegularExpression>

QUOR_LOGGING_CATEGORY(lcSpeechSynthesis, "SpeechSynthesis")

SpeechSynthesis::SpeechSynthesis(QObject* parent)
    : SpeechSynthesis(new QtSpeechSynthesizer, parent)
{
}

SpeechSynthesis::SpeechSynthesis(SpeechSynthesizer* synthesizer, QObject* parent)
    : ReadAloudService(parent)
    , m_synthesizer(synthesizer)
{
    // Takes ownership: the synthesizer is deleted together with this object.
    m_synthesizer->setParent(this);
    setRate(defaultRate());
    // Queued: the voice may report from inside a call of ours, and the id changes only after it.
    connect(m_synthesizer, &SpeechSynthesizer::finished, this, &SpeechSynthesis::utteranceEnded, Qt::QueuedConnection);
    connect(m_synthesizer, &SpeechSynthesizer::cancelled, this, &SpeechSynthesis::utteranceEnded, Qt::QueuedConnection);
}

float SpeechSynthesis::defaultRate() const { return float(m_synthesizer->defaultRate()); }

void SpeechSynthesis::speak(const QString& messageID, const QString& text)
{
    m_synthesizer->stopImmediately();
    // Zero means no utterance, so the queued end report of the speech just stopped cannot clear
    // the new message's id.
    m_utterance = 0;
    setSpeakingMessageID(QString());
    const QString cleaned = prepareForSpeech(text, includeCodeBlocks());
    // A message with nothing left to say, such as a lone code block with code excluded, leaves the
    // id empty.
    if (cleaned.trimmed().isEmpty())
        return;
    setSpeakingMessageID(messageID);
    m_utterance = m_synthesizer->speak(cleaned, rate(), 1.0);
}

void SpeechSynthesis::stopSpeaking()
{
    // Only the number is reset here; the id stays until the caller clears it.
    m_utterance = 0;
    m_synthesizer->stopImmediately();
}

void SpeechSynthesis::utteranceEnded(int utterance)
{
    if (utterance == 0 || utterance != m_utterance)
        return;
    m_utterance = 0;
    setSpeakingMessageID(QString());
}

QString SpeechSynthesis::prepareForSpeech(const QString& text, bool includeCode)
{
    // Unicode properties make \s match every Unicode space (a no-break space too).
    constexpr auto options = QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression fencedBlock(QStringLiteral("```[\\s\\S]*?```"), options);
    static const QRegularExpression headingMarks(QStringLiteral("#{1,6}\\s*"), options);
    static const QRegularExpression inlineMarks(QStringLiteral("[*_`~]+"), options);
    static const QRegularExpression blankRuns(QStringLiteral("\\n{3,}"), options);
    QString cleaned = text;
    // Has to run before the inline marks are removed, since those include the backticks that
    // delimit a block. When code is included, only the fences disappear and the code is read.
    if (!includeCode)
        cleaned.replace(fencedBlock, QStringLiteral(" "));
    // For example, "## Use `ls`" becomes "Use `ls`" here and "Use ls" after the next step.
    cleaned.replace(headingMarks, QString());
    cleaned.replace(inlineMarks, QString());
    cleaned.replace(blankRuns, QStringLiteral("\n\n"));
    return cleaned.trimmed();
}
