#pragma once
// Script lines of the flights flown through the real binary (the script runner's flight
// commands, game/script_flight.cpp).
namespace lumira::test {

// From the take-off clearance to the landing's message: take off, hold the tower's
// altitude to the destination, land there and stop.
inline constexpr const char* kFlyToTheNextCity =
    "take-off\n"
    "expect-flight-status NABOA\n"
    "fly-to Aeroporto02 tower\n"
    "expect-flight-status POUSAR\n"
    "land-on Aeroporto02\n"
    "expect-message Congratulations, you completed your trip\n";

}  // namespace lumira::test
