#pragma once
// A parsed set of rules: the twelve lists by action and protocol.
namespace corvane {

struct RuleSet {};

}  // namespace corvane
