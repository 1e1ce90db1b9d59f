#pragma once
// The ARP table: hardware and protocol addresses seen in ARP traffic.
namespace corvane {

struct ArpTable {};

}  // namespace corvane
