#pragma once
// The 256 counter slots.
namespace corvane {

struct CounterTable {};

}  // namespace corvane
