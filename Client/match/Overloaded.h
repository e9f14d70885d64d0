#pragma once

// One visitor of a std::variant made of several lambdas, one per alternative. The event
// visitors take no generic lambda for the rest, so that an event without an applier does
// not compile.
template <class... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
