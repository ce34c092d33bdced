#pragma once

#include <QJsonObject>
#include <QString>

// `ToolSpec`: the definition of a tool offered to a model. `parameters` is the JSON-schema object of its arguments; each
// wire client places it in its own request format.
struct ToolSpec {
    QString name;
    QString description;
    QJsonObject parameters;
};
