#include "platform/app/OffscreenStart.h"

#include <SDL.h>

namespace platform {

OffscreenTarget::OffscreenTarget(WindowSize size)
    : window(GlWindow::Kind::Offscreen, size, "Herdlift"), picture(size.width, size.height) {}

OffscreenStart::OffscreenStart(WindowSize size)
    : thread_([this, size] {
          try {
              target_ = std::make_unique<OffscreenTarget>(size);
              // A context is current on one thread at a time: this one lets it go for the taker.
              target_->window.ReleaseCurrent();
          } catch (...) {
              target_.reset();
              failure_ = std::current_exception();
          }
          // SDL keeps what it knows of a thread (its error text, its current context) until the
          // thread says it is over, unless SDL started the thread itself.
          SDL_TLSCleanup();
      }) {}

OffscreenStart::~OffscreenStart() {
    Join();
    if (!target_) return;
    try {
        // Its textures and buffers are given back with the context current here.
        target_->window.MakeCurrent();
    } catch (const WindowError&) {
        // Without its context nothing of it can be given back; the process ends with it.
        static_cast<void>(target_.release());
    }
}

OffscreenTarget& OffscreenStart::Take() {
    Join();
    if (failure_) std::rethrow_exception(failure_);
    target_->window.MakeCurrent();
    return *target_;
}

void OffscreenStart::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
