/*
 * Records from the default audio input on a dedicated thread, cuts the samples into buffers of the
 * tap's frame count and passes them to the installed tap. QtAudioInput is the caller's side: it
 * fills the mutex-guarded slot and runs start and stop as blocking calls on the capture thread,
 * where QtAudioCapture holds the audio source. The tap has to be installed before start, because
 * the capture copies the format and frame count from the slot when it starts.
 */
#include "ui/composer/QtAudioInput.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QPointer>
#include <cstring>

// Reads the device on the capture thread and hands full buffers to the tap.
class QtAudioCapture final : public QObject {
public:
    QtAudioCapture(std::shared_ptr<QtAudioInput::TapSlot> slot, std::atomic<bool>* running)
        : m_slot(std::move(slot)), m_running(running) {}

    // Runs on the capture thread, so that the source created here delivers its signals there.
    // `error` is written without a check and must not be null; QtAudioInput::start passes a string
    // of its own.
    bool start(QString* error)
    {
        stop();
        AudioFormat format;
        {
            // Copied once per start: a later installTap changes the receiver at once, but its size
            // and format apply only from the next start.
            std::lock_guard lock(m_slot->mutex);
            format = m_slot->format;
            m_frames = m_slot->frames;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull() || !format.isUsable() || m_frames <= 0) {
            *error = QStringLiteral("no audio input device");
            return false;
        }
        QAudioFormat wanted;
        wanted.setChannelCount(format.channels);
        wanted.setSampleRate(int(format.sampleRate));
        wanted.setSampleFormat(QAudioFormat::Float);
        // Without float support the device is asked for 16-bit samples, which read() converts, so
        // the tap receives floats either way.
        if (!device.isFormatSupported(wanted))
            wanted.setSampleFormat(QAudioFormat::Int16);
        m_format = format;
        m_source = new QAudioSource(device, wanted, this);
        m_pending.clear();
        m_stopping = false;
        m_io = m_source->start();
        // The message is built before stop(), which deletes the source that holds the error code.
        if (!m_io || m_source->error() != QAudio::NoError) {
            *error = QStringLiteral("the audio input did not start (error %1)").arg(int(m_source->error()));
            stop();
            return false;
        }
        connect(m_io, &QIODevice::readyRead, this, &QtAudioCapture::read);
        connect(m_source, &QAudioSource::stateChanged, this, &QtAudioCapture::stateChanged);
        *m_running = true;
        return true;
    }

    void stop()
    {
        m_stopping = true;
        if (m_source) {
            // Disconnected before stopping, so that the source's own change to the stopped state
            // is not taken for a lost device.
            m_source->disconnect(this);
            m_source->stop();
            delete m_source;
        }
        m_source = nullptr;
        m_io = nullptr;
        m_pending.clear();
        *m_running = false;
    }

private:
    void read()
    {
        if (!m_io || !m_source)
            return;
        const QByteArray bytes = m_io->readAll();
        const QAudioFormat format = m_source->format();
        if (format.sampleFormat() == QAudioFormat::Float) {
            const qsizetype count = bytes.size() / qsizetype(sizeof(float));
            const size_t old = m_pending.size();
            m_pending.resize(old + size_t(count));
            std::memcpy(m_pending.data() + old, bytes.constData(), size_t(count) * sizeof(float));
        } else {
            const qsizetype count = bytes.size() / qsizetype(sizeof(qint16));
            const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
            // Scales to the range from -1 up to just under 1: -32768 gives -1.0 and 16384 gives
            // 0.5.
            for (qsizetype i = 0; i < count; ++i)
                m_pending.push_back(float(samples[i]) / 32768.0f);
        }
        // Samples are interleaved, so a buffer holds frames times channels. With 1024 frames of 2
        // channels that is 2048: from 5000 pending samples two buffers go out and 904 wait for the
        // next read. A size of zero would loop forever, which is why start() refuses a frame count
        // below one.
        const size_t perBuffer = size_t(m_frames) * size_t(m_format.channels);
        size_t used = 0;
        while (m_pending.size() - used >= perBuffer) {
            AudioBuffer buffer;
            buffer.format = m_format;
            buffer.samples.assign(m_pending.begin() + qsizetype(used), m_pending.begin() + qsizetype(used + perBuffer));
            used += perBuffer;
            deliver(buffer);
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(used));
    }

    // A capture that stops without being asked (the device went away) ends the stream.
    void stateChanged(QAudio::State state)
    {
        // Only a stop that carries an error and was not requested passes; one without an error is
        // ignored.
        if (state != QAudio::StoppedState || m_stopping || !m_source || m_source->error() == QAudio::NoError)
            return;
        AudioBuffer last;
        last.format = m_format;
        last.samples = std::exchange(m_pending, {});
        // Drops an incomplete last frame: 905 samples of 2 channels become 904. The buffer is sent
        // even when empty, since it carries the end mark.
        last.samples.resize(last.samples.size() - last.samples.size() % size_t(m_format.channels));
        last.captureEnded = true;
        *m_running = false;
        deliver(last);
    }

    // The tap runs with the slot's mutex held. It must therefore not call installTap or removeTap,
    // which would wait for the same mutex.
    void deliver(const AudioBuffer& buffer)
    {
        std::lock_guard lock(m_slot->mutex);
        if (m_slot->tap)
            m_slot->tap(buffer);
    }

    std::shared_ptr<QtAudioInput::TapSlot> m_slot;
    std::atomic<bool>* m_running;
    QAudioSource* m_source = nullptr;
    QIODevice* m_io = nullptr;
    AudioFormat m_format;
    int m_frames = 0;
    std::vector<float> m_pending;
    bool m_stopping = false;
};

QtAudioInput::QtAudioInput()
{
    m_thread.setObjectName(QStringLiteral("Audio input"));
    m_capture = new QtAudioCapture(m_slot, &m_running);
    m_capture->moveToThread(&m_thread);
    // Deferred deletion is still carried out as a thread finishes, so the capture is destroyed on
    // the thread it lives on.
    QObject::connect(&m_thread, &QThread::finished, m_capture, &QObject::deleteLater);
}

QtAudioInput::~QtAudioInput()
{
    removeTap();
    if (m_thread.isRunning()) {
        stop();
        m_thread.quit();
        // The capture holds a pointer to m_running, so the thread has to end before the members
        // go.
        m_thread.wait();
    } else {
        // A thread that never ran emits no finished signal, so the capture is deleted directly.
        delete m_capture;
    }
}

AudioFormat QtAudioInput::inputFormat()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return {};
    const QAudioFormat preferred = device.preferredFormat();
    if (preferred.channelCount() <= 0 || preferred.sampleRate() <= 0)
        return {};
    return AudioFormat{preferred.channelCount(), double(preferred.sampleRate())};
}

void QtAudioInput::installTap(int frames, const AudioFormat& format, Tap tap)
{
    std::lock_guard lock(m_slot->mutex);
    m_slot->tap = std::move(tap);
    m_slot->frames = frames;
    m_slot->format = format;
}

// Waits for a tap call in progress; once this returns, the old tap is not called again.
void QtAudioInput::removeTap()
{
    std::lock_guard lock(m_slot->mutex);
    m_slot->tap = nullptr;
}

void QtAudioInput::prepare()
{
    if (!m_thread.isRunning())
        m_thread.start();
}

bool QtAudioInput::start(QString* error)
{
    prepare();
    bool started = false;
    QString why;
    // Blocking lets the lambda fill local variables by reference. Calling this from the capture
    // thread, for instance inside the tap, would deadlock.
    QMetaObject::invokeMethod(m_capture, [&] { started = m_capture->start(&why); }, Qt::BlockingQueuedConnection);
    if (!started && error)
        *error = why;
    return started;
}

void QtAudioInput::stop()
{
    // With no thread running, nothing would process the blocking call and it would never return.
    if (!m_thread.isRunning())
        return;
    QMetaObject::invokeMethod(m_capture, [this] { m_capture->stop(); }, Qt::BlockingQueuedConnection);
}
