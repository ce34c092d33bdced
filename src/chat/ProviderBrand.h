#pragma once

#include "chat/ProviderBrandDefinition.h"
#include "theme/Color.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class LLMProvider;

// How each provider id is presented to the user: a fixed row for each of the sixteen known ids
// and a neutral row, built per look-up, for any other id, so a look-up always has an answer.
// Every member may be called from any thread.
class ProviderBrand final {
public:
    // What a logo tile shows.
    struct MarkKind {
        enum class Kind { asset, systemSymbol, monogram, generic };

        static MarkKind asset(const QString& assetName) { return {Kind::asset, assetName}; }
        static MarkKind systemSymbol(const QString& symbolName) { return {Kind::systemSymbol, symbolName}; }
        static MarkKind monogram() { return {Kind::monogram, {}}; }
        static MarkKind generic() { return {Kind::generic, {}}; }

        Kind kind = Kind::generic;
        QString name; // the image asset or system symbol; empty for the other kinds

        friend bool operator==(const MarkKind&, const MarkKind&) = default;
    };

    // The summary a view needs to draw a provider's tile.
    struct Identity {
        QString friendlyName;
        std::optional<QString> companyName;
        QString monogram; // for views that fall back to letters; never chosen as the mark here
        Color accent;
        MarkKind markKind;
        bool needsOfficialAsset = false;
        bool isWideMark = false;
    };

    ProviderBrand() = delete;

    // The built-in row whose id is exactly `id` (no case folding, no trimming), else the
    // neutral row for it, coloured with the theme's accent at the moment of the call.
    static ProviderBrandDefinition definition(const QString& id);
    // The brand's display name for Gemini, Grok and the Apple providers, whose clients carry
    // longer names; every other provider keeps its own display name.
    static QString friendlyName(const LLMProvider& provider);
    // The row's display name; the id itself for an id without a built-in row.
    static QString friendlyNameForID(const QString& id);
    // One sentence about the provider.
    static QString description(const QString& id);
    static Identity identity(const QString& id);

private:
    static const QHash<QString, ProviderBrandDefinition>& registry();
    static const QList<ProviderBrandDefinition>& builtInDefinitions();
    static ProviderBrandDefinition unresolvedDefinition(const QString& id);
};
