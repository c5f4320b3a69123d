#pragma once

#include <optional>

#include "engine/Device.h"
#include "engine/gfx/FrameBuffer.h"
#include "engine/gfx/Texture.h"

namespace engine::gfx {

// The whole frame as a straight-alpha RGBA texture; nullopt for an empty frame.
std::optional<Texture> CaptureFrame(const FrameBuffer& frame);

// A rectangle of the frame, in pixels from its top-left corner, as a
// straight-alpha RGBA texture. Fractional edges widen to whole pixels; the
// rectangle is clipped to the frame, and nothing (nullopt) is captured when no
// pixel of it is on the frame.
std::optional<Texture> CaptureRect(const FrameBuffer& frame, Rect rect);

} // namespace engine::gfx
