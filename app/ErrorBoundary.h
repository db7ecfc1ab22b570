#pragma once
// Wraps an event handler so that an error escaping it is shown in a box titled with the application
// title and the program goes on. Errors never unwind through Qt's own frames this way.
#include "platform/MessageBoxes.h"

#include <concepts>
#include <exception>
#include <utility>

namespace qm {

// Shows the error of the exception being handled. Call only from a catch block.
void reportCurrentError(MessageBoxes& boxes);
// Shows the error of an exception caught elsewhere (on another thread, say). Main thread only.
void reportError(MessageBoxes& boxes, std::exception_ptr error);

template <class Handler>
auto guarded(MessageBoxes& boxes, Handler handler)
{
    // Constrained so that Qt, which counts how many signal arguments a slot takes, passes only those
    // the handler accepts. clang-format 14 cannot lay out a lambda's requires-clause.
    // clang-format off
    return [&boxes, handler = std::move(handler)](auto&&... args)
               requires std::invocable<const Handler&, decltype(args)...>
    {
        try {
            handler(std::forward<decltype(args)>(args)...);
        } catch (...) {
            reportCurrentError(boxes);
        }
    };
    // clang-format on
}

} // namespace qm
