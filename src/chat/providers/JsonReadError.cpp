/*
 * Keeps the reason as text and UTF-8, since what() returns a pointer.
 */
#include "chat/providers/JsonReadError.h"

JsonReadError::JsonReadError(const QString& reason) : m_reason(reason), m_what(reason.toUtf8()) {}
