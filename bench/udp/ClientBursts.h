#pragma once
// How many bursts of 256 sends the 64 B rows as the client runs make, on our
// side and on ENet's alike.
namespace udpbench {
constexpr int kClientBursts = 400;
}
