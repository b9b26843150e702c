// VisualActionArgument: a typed constant a designer authors as a data asset beside visual
// actions, one class per VisualActionArgType (VisualActionIntArgument holds an intValue, and so
// on). GetArgumentValue hands out a copy of the stored value.
#pragma once

#include "platform/core/DataAsset.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <variant>

namespace D_Framework::VisualPrototyping {

// The value of an argument, of whichever kind it is.
using VisualActionValue =
    std::variant<std::int32_t, float, bool, std::string, platform::Vec3, platform::Vec2, platform::ColorRGBA>;

// Base through which argument lists and the factory handle an argument without knowing its class.
// It adds no state: each concrete class owns its one value and lists it in its own Fields.
class VisualActionArgument : public platform::DataAsset {
public:
    // The concrete class decides which alternative the variant holds, and a reader has to ask for
    // exactly that one: std::get<float> on the value of an int argument throws instead of
    // converting.
    virtual VisualActionValue GetArgumentValue() const = 0;
};

class VisualActionIntArgument final : public VisualActionArgument {
public:
    std::int32_t intValue = 0;
    template <class V>
    static void Fields(V& v, VisualActionIntArgument& c) {
        // The quoted name is what the visitor receives, independent of the member's name, so
        // renaming one does not rename the other.
        v("intValue", c.intValue);
    }
    VisualActionValue GetArgumentValue() const override { return intValue; }
};

class VisualActionFloatArgument final : public VisualActionArgument {
public:
    float floatValue = 0;
    template <class V>
    static void Fields(V& v, VisualActionFloatArgument& c) {
        v("floatValue", c.floatValue);
    }
    VisualActionValue GetArgumentValue() const override { return floatValue; }
};

class VisualActionBoolArgument final : public VisualActionArgument {
public:
    bool boolValue = false;
    template <class V>
    static void Fields(V& v, VisualActionBoolArgument& c) {
        v("boolValue", c.boolValue);
    }
    // The exact match wins when the variant is built, so true is held as the bool alternative and
    // not as the int 1; reading it as std::int32_t throws.
    VisualActionValue GetArgumentValue() const override { return boolValue; }
};

class VisualActionStringArgument final : public VisualActionArgument {
public:
    std::string stringValue;
    template <class V>
    static void Fields(V& v, VisualActionStringArgument& c) {
        v("stringValue", c.stringValue);
    }
    // Each call copies the text into the variant, so the result stays valid when the argument is
    // changed or destroyed later.
    VisualActionValue GetArgumentValue() const override { return stringValue; }
};

class VisualActionVector3Argument final : public VisualActionArgument {
public:
    platform::Vec3 vector3Value{0};
    template <class V>
    static void Fields(V& v, VisualActionVector3Argument& c) {
        v("vector3Value", c.vector3Value);
    }
    // Vec3 and Vec2 are separate alternatives, so this value cannot be read as a Vec2 by dropping
    // a component.
    VisualActionValue GetArgumentValue() const override { return vector3Value; }
};

class VisualActionVector2Argument final : public VisualActionArgument {
public:
    platform::Vec2 vector2Value{0};
    template <class V>
    static void Fields(V& v, VisualActionVector2Argument& c) {
        v("vector2Value", c.vector2Value);
    }
    VisualActionValue GetArgumentValue() const override { return vector2Value; }
};

class VisualActionColorArgument final : public VisualActionArgument {
public:
    // Without an initializer here, the starting colour is whatever the default construction of
    // ColorRGBA gives.
    platform::ColorRGBA colorValue;
    template <class V>
    static void Fields(V& v, VisualActionColorArgument& c) {
        v("colorValue", c.colorValue);
    }
    VisualActionValue GetArgumentValue() const override { return colorValue; }
};

}  // namespace D_Framework::VisualPrototyping
