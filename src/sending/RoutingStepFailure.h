#pragma once

#include <stdexcept>

// A step of a routing that cannot go on (a file not written whole, a missing part):
// the pipeline catches it and reports the step's own error.
class RoutingStepFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
