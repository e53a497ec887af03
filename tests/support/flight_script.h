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
    "wait 0.1\n"  // the box follows the status from the next frame
    "expect-visible Voo/Painel/Torre/SetaBaixo\n"
    "expect-hidden Voo/Painel/Torre/Pousado\n"
    "land-on Aeroporto02\n"
    "expect-message Congratulations, you completed your trip\n"
    // Standing on the runway: the tower box shows the landing, not "Fly down" to 0.
    "expect-visible Voo/Painel/Torre/Pousado\n"
    "expect-hidden Voo/Painel/Torre/SetaBaixo\n";

}  // namespace lumira::test
