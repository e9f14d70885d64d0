#pragma once

// One visitor of a std::variant made of several lambdas, one per alternative (or a generic
// one for the rest).
template <class... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
