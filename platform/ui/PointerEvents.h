// What a pointer press, drag or release tells the element that takes it, and the interfaces a
// component implements to take them. An element (a scene object under a canvas) takes pointer
// events when one of its enabled components implements any of these interfaces; see
// PointerRouter for which element that is.
#pragma once

#include "platform/core/Math.h"

namespace platform {

// Positions are screen pixels with the origin at the top left, as windows report them.
struct PointerEventData {
    Vec2 position{0};       // where the pointer is now
    Vec2 pressPosition{0};  // where the press began
    Vec2 delta{0};          // movement since the previous event of this press
};

// The common base, so that one check finds an element that takes pointer events.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
};

class IPointerDownHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Drags go to the element that took the press, wherever the pointer is.
class IDragHandler : public virtual IPointerHandler {
public:
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// The release goes to the element that took the press, wherever the pointer is.
class IPointerUpHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A click is a release over the element that took the press.
class IPointerClickHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace platform
