/*
 * Names the card styles and lists them in an array, so code can loop over them.
 */
#pragma once

#include <array>

// The kinds of themed card the design kit draws.
enum class QuorSurfaceVariant { canvas, sidebar, flat, raised, interactive, selected, floating, callout };

// In declaration order. A new enumerator must be added here by hand, and the 8 raised.
inline constexpr std::array<QuorSurfaceVariant, 8> allQuorSurfaceVariants{
    QuorSurfaceVariant::canvas,      QuorSurfaceVariant::sidebar,  QuorSurfaceVariant::flat,
    QuorSurfaceVariant::raised,      QuorSurfaceVariant::interactive, QuorSurfaceVariant::selected,
    QuorSurfaceVariant::floating,    QuorSurfaceVariant::callout,
};
