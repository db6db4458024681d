/*
 * Forwards the accessors to the current engine's clock, so they need a running engine. During a
 * physics step the scaled readings switch to fixed-step values, while the unscaled ones do not.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace rb {

namespace {
Clock& C() { return Engine::Current().clock(); }
}  // namespace

float Time::deltaTime() { return C().inFixedStep ? kFixedStep : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
// After 150 physics steps this reads 3 seconds inside a step.
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime() : C().time); }
double Time::timeAsDouble() { return C().inFixedStep ? C().fixedTime() : C().time; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0.0f ? 0.0f : scale; }
long Time::frameCount() { return C().frameCount; }

}  // namespace rb
