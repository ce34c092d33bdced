#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A reply body that the JSON reader could not read where a whole JSON document was required. It
// is passed on as it is, not as an LLMError: the provider answered, but not in JSON.
class JsonReadError : public std::exception {
public:
    explicit JsonReadError(const QString& reason);

    const QString& reason() const { return m_reason; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};
