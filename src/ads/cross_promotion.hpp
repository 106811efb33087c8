#pragma once
// The way from the ad manager to the cross-promotion dialogue, which opens at most once
// per run.

namespace rr {

// Asks for the cross-promotion dialogue. Until the dialogue is part of the game this only
// logs that it was asked for.
void OpenCrossPromotion();

}  // namespace rr
