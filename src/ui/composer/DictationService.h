#pragma once

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The face of a dictation session as the composer uses it: whether it records, what it heard so
// far, the text of a session the recogniser itself ended (null until one did), the last failure
// (empty while there is none), a toggle that stops a recording or starts one seeded with the
// given text, and a plain stop. The speech layers implement it.
class DictationService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Abstract: a speech layer provides it")
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(QString transcript READ transcript NOTIFY transcriptChanged)
    Q_PROPERTY(QVariant completedTranscript READ completedTranscript NOTIFY completedTranscriptChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    using QObject::QObject;

    virtual bool isRecording() const = 0;
    virtual QString transcript() const = 0;
    // A string when the recogniser ended the session, null otherwise.
    virtual QVariant completedTranscript() const = 0;
    virtual QString lastError() const = 0;

    // Stops when recording; otherwise asks for what it needs and starts with `appendingTo` as the
    // text the transcript continues.
    virtual QCoro::Task<> toggle(QString appendingTo) = 0;
    virtual void stop() = 0;

signals:
    void isRecordingChanged();
    void transcriptChanged();
    void completedTranscriptChanged();
    void lastErrorChanged();
};
