/*
 * Answers social calls inside the process: Initialize only stores the callbacks and sets a flag,
 * and the next Pump turns that into the initialised state and the completion call.
 */
#include "engine/platform/SocialClient.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

void SocialClient::Initialize(Completion onComplete, HiddenShown onHiddenShown) {
    onComplete_ = std::move(onComplete);
    onHiddenShown_ = std::move(onHiddenShown);
    completing_ = true;
}

void SocialClient::Pump() {
    if (!completing_) return;
    // Cleared before the callback runs, and the callback is copied, so a completion may call
    // Initialize again and be answered by a later Pump.
    completing_ = false;
    initialized_ = true;
    Log::Debug("social: initialised (local client)");
    if (auto done = onComplete_) done();
}

void SocialClient::OnFocusChanged(bool focused) {
    if (auto cb = onHiddenShown_) cb(focused);
}

void SocialClient::ActivateApp() {
    ++activations_;
    Log::Debug("social: app activated");
}

void SocialClient::LogAppEvent(const std::string& name) {
    appEvents_.push_back(name);
    Log::Debug("social: app event " + name);
}

SocialClient& Social::client() {
    return PlatformSystem::Get().social();
}

}  // namespace engine
