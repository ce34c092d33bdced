#pragma once

#include <exception>

// Thrown into a run's task when the run was cancelled (the user stopped it, or a newer request
// replaced it). Never a reason to try another provider.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};
