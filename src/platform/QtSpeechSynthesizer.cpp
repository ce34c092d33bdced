#include "platform/QtSpeechSynthesizer.h"

#include <QTextToSpeech>
#include <algorithm>
#include <cmath>

QtSpeechSynthesizer::QtSpeechSynthesizer(QObject* parent) : SpeechSynthesizer(parent) {}

QtSpeechSynthesizer::~QtSpeechSynthesizer()
{
    // Nothing is reported from here on; the engine stops with its owner.
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
}

QTextToSpeech* QtSpeechSynthesizer::engine()
{
    // Made on the first utterance: loading the voice and opening the audio output take tens of
    // milliseconds, which would otherwise come before the window's first frame.
    if (!m_engine) {
        m_engine = new QTextToSpeech(QStringLiteral("flite"), this);
        connect(m_engine, &QTextToSpeech::stateChanged, this,
                [this](QTextToSpeech::State state) { onStateChanged(int(state)); });
    }
    return m_engine;
}

bool QtSpeechSynthesizer::hasVoice() const
{
    // Asks the plugin index only; the engine itself is still made on the first utterance.
    static const bool installed = QTextToSpeech::availableEngines().contains(QStringLiteral("flite"));
    return installed;
}

double QtSpeechSynthesizer::engineScale(double multiplier)
{
    if (!(multiplier > 0))
        return -1.0;
    return std::clamp(std::log2(multiplier), -1.0, 1.0);
}

int QtSpeechSynthesizer::speak(const QString& text, double rate, double pitch)
{
    QTextToSpeech* const voice = engine();
    if (m_current) {
        endCurrent(true, true);
        voice->stop(QTextToSpeech::BoundaryHint::Immediate);
    }
    const int utterance = ++m_next;
    if (voice->state() == QTextToSpeech::Error) {
        // No voice can speak it (no engine, no audio device): it ends at once, reported once.
        QMetaObject::invokeMethod(this, [this, utterance] { emit finished(utterance); }, Qt::QueuedConnection);
        return utterance;
    }
    m_current = utterance;
    m_started = false;
    voice->setRate(engineScale(rate));
    voice->setPitch(engineScale(pitch));
    voice->say(text);
    return utterance;
}

void QtSpeechSynthesizer::stopImmediately()
{
    if (m_current)
        endCurrent(true, true);
    if (m_engine) // nothing was ever said otherwise
        m_engine->stop(QTextToSpeech::BoundaryHint::Immediate);
}

void QtSpeechSynthesizer::onStateChanged(int state)
{
    if (!m_current)
        return; // the tail of an utterance already reported
    switch (QTextToSpeech::State(state)) {
    case QTextToSpeech::Speaking:
        m_started = true;
        break;
    case QTextToSpeech::Ready:
        // Ready before the engine took up the current utterance is the stop of the one before.
        if (m_started)
            endCurrent(false, false);
        break;
    case QTextToSpeech::Error:
        endCurrent(false, false);
        break;
    case QTextToSpeech::Paused:
        break;
    }
}

void QtSpeechSynthesizer::endCurrent(bool cancelled, bool later)
{
    const int utterance = std::exchange(m_current, 0);
    m_started = false;
    auto report = [this, utterance, cancelled] {
        if (cancelled)
            emit this->cancelled(utterance);
        else
            emit finished(utterance);
    };
    if (later)
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
    else
        report();
}
