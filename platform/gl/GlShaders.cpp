/*
 * Holds the GLSL text of three vertex and fragment pairs, for meshes, sprites and the sky, as
 * plain constants that GLSL compilers read at run time. Within a pair, data flows from vertex
 * attributes through the `out` variables to the fragment stage, so an `out` and its `in` must keep
 * the same name, type and `flat` mark. The mesh and sprite vertex shaders share the attribute
 * locations 0 to 8: both take a position, a uv, four matrix columns and a colour, and read
 * locations 7 and 8 differently. The sky shader takes no attributes at all.
 */
#include "platform/gl/GlShaders.h"

namespace platform::shaders {

// The model matrix arrives as four column vectors per instance rather than as a uniform, which
// lets one draw call place many copies. The uv transform picks a part of a texture: with offset
// (0.5, 0) and scale (0.5, 1), a uv of (1, 1) stays (1, 1) and (0, 0) becomes (0.5, 0), the right
// half. The world position goes on unprojected because the fragment stage derives the normal and
// the fog distance from it.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aUvTransform;  // offset, then scale
layout(location = 8) in vec4 aParams;       // x: 1 for unlit
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out float vUnlit;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * aUvTransform.zw + aUvTransform.xy;
    vColor = aColor;
    vUnlit = aParams.x;
    gl_Position = uViewProjection * world;
}
)";

// The light direction must have length 1, since the dot product uses it as it comes. Ambient light
// is scaled by 1.0 on a face looking up, 0.85 on an upright one and 0.7 on one looking down. Fog
// hides at most 80 percent of the colour: with a range of 50 to 100, a point at distance 75 gets
// smoothstep 0.5 and so 0.4 of the fog colour. The range's start must lie below its end, or
// smoothstep is undefined. Unlit surfaces skip the light but still take fog, and the texture's
// alpha is not used.
const char* const MESH_FRAGMENT = R"(
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in float vUnlit;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;  // where the light shines to
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // distances where fog starts and where it is complete
out vec4 fragColor;
void main() {
    // The world is left-handed (x right, y up, z forward): this order of the derivatives gives
    // the face's outward normal.
    vec3 normal = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
    vec3 rgb = vColor.rgb * texture(uTexture, vUv).rgb;
    if (vUnlit < 0.5) {
        float direct = max(dot(normal, -uLightDirection), 0.0);
        // A little more ambient from the sky than from the ground keeps tops bright.
        vec3 ambient = uAmbient * (0.85 + 0.15 * normal.y);
        rgb *= ambient + uLightColor * direct;
    }
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(vWorld, uCameraPosition));
    fragColor = vec4(mix(rgb, uFogColor, fog * 0.8), vColor.a);
}
)";

// The local position is the quad's corner times the shape's size, before the model matrix: at size
// 200 x 100 the corner (0.5, 0.5) becomes (100, 50). Distances in the fragment stage are therefore
// measured in the shape's own units, however the matrix places or tilts the quad. Shape and fill
// are `flat` because they hold codes that are cut to integers, which interpolation could spoil.
const char* const SPRITE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;  // a unit quad's corner, -0.5 to 0.5 in x and y
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aShape;  // kind, width, height (the units of the distance), arc
layout(location = 8) in vec4 aFill;   // method, origin, clockwise, amount
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vLocal = aPosition.xy * aShape.yz;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Distances are negative inside a shape, and coverage is 0.5 - d / pixel: half on the edge, full
// half a pixel inside, which smooths the rim at any scale. A radial fill measures turns from its
// origin and wraps them into 0 to 1. From origin 2 (a quarter turn), clockwise with amount 0.25,
// uv (1, 0.5) gives 0.25 and shows, while (0, 0.5) gives 0.75 and is hidden. For kind 13 an arc of
// 0 fills the whole ring and 360 none of it. Nearly transparent fragments are discarded, so they
// write neither colour nor depth.
const char* const SPRITE_FRAGMENT = R"(
precision highp float;
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uTexture;
out vec4 fragColor;

const float TURN = 6.28318530718;

float Box(vec2 p, vec2 halfSize) {
    vec2 d = abs(p) - halfSize;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float RoundBox(vec2 p, vec2 halfSize, float radius) { return Box(p, halfSize - radius) - radius; }
// Inside the half-plane through `a` whose outward normal is `n`.
float HalfPlane(vec2 p, vec2 a, vec2 n) { return dot(p - a, normalize(n)); }
float Triangle(vec2 p, vec2 apex, float baseY, float halfWidth) {
    vec2 left = vec2(-halfWidth, baseY) - apex;
    vec2 right = vec2(halfWidth, baseY) - apex;
    return max(max(HalfPlane(p, apex, vec2(left.y, -left.x)), HalfPlane(p, apex, vec2(-right.y, right.x))), baseY - p.y);
}
float Star(vec2 p, float radius, float inner) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= radius;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, radius);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// The coverage (0..1) and brightness of a shape at the point n of a square of side 1 around the
// centre; d is in those units.
vec2 Shape(int kind, vec2 n, float pixel) {
    float d = 0.0;
    float shade = 1.0;
    if (kind == 2) {
        d = length(n) - 0.5;
    } else if (kind == 3) {
        d = abs(length(n) - 0.42) - 0.08;
    } else if (kind == 4) {
        d = Triangle(n, vec2(0.0, 0.45), -0.4, 0.48);
    } else if (kind == 5) {
        d = min(Triangle(n, vec2(0.0, 0.48), 0.0, 0.42), Box(n - vec2(0.0, -0.23), vec2(0.15, 0.25)));
    } else if (kind == 6) {
        d = Star(n - vec2(0.0, -0.03), 0.5, 0.45);
    } else if (kind == 7) {
        d = min(Box(n, vec2(0.45, 0.14)), Box(n, vec2(0.14, 0.45)));
    } else if (kind == 8) {
        float r = length(n);
        d = r - 0.48;
        bool mark = Box(n, vec2(0.07, 0.2)) < 0.0;
        shade = (abs(r - 0.37) < 0.035 || mark) ? 0.78 : 1.0;
    } else if (kind == 9) {
        float palm = RoundBox(n - vec2(0.04, -0.2), vec2(0.26, 0.24), 0.1);
        float finger = RoundBox(n - vec2(-0.1, 0.18), vec2(0.085, 0.3), 0.085);
        float thumb = RoundBox(n - vec2(0.32, -0.08), vec2(0.09, 0.15), 0.08);
        d = min(min(palm, finger), thumb);
        shade = d > -0.05 ? 0.3 : 1.0;  // a dark outline
    }
    return vec2(clamp(0.5 - d / pixel, 0.0, 1.0), shade);
}

// Mirrors Image::IsFilledAt, which the pointer and the tests use.
bool Filled(vec2 uv) {
    int method = int(vFill.x);
    int origin = int(vFill.y);
    float amount = vFill.w;
    if (method == 1) return (origin == 1 ? 1.0 - uv.x : uv.x) <= amount;
    if (method == 2) return (origin == 1 ? 1.0 - uv.y : uv.y) <= amount;
    if (method == 3) {
        if (amount >= 1.0) return true;
        if (amount <= 0.0) return false;
        float originAngle = (origin == 0 ? -0.25 : origin == 1 ? 0.0 : origin == 2 ? 0.25 : 0.5) * TURN;
        float turn = (atan(uv.y - 0.5, uv.x - 0.5) - originAngle) / TURN;
        if (vFill.z > 0.5) turn = -turn;
        return turn - floor(turn) <= amount;
    }
    return true;
}

void main() {
    int kind = int(vShape.x);
    vec2 size = vShape.yz;
    float side = min(size.x, size.y);
    vec4 color = vColor;
    if (kind == 11) {  // text: white glyphs, tinted
        color.a *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)).a;
    } else if (kind == 10) {
        float r = length(vLocal / size) * 2.0;
        color.a *= pow(clamp(1.0 - r, 0.0, 1.0), 1.4);
    } else if (kind == 12) {
        float r = length(vLocal / size) * 2.0;
        color.a *= 1.0 - smoothstep(0.5, 1.0, r);
    } else if (kind == 13) {
        // The ring lies on the ground: the part beyond the arc (counted clockwise from the far
        // side, seen from above) is filled; the rest shows faintly.
        vec2 n = vLocal / side;
        float r = length(n);
        float pixel = fwidth(r);
        float ring = clamp(0.5 - (abs(r - 0.44) - 0.06) / pixel, 0.0, 1.0);
        float disc = clamp(0.5 - (r - 0.38) / pixel, 0.0, 1.0);
        float turn = fract(atan(n.x, n.y) / TURN);
        float filled = turn * 360.0 >= vShape.w ? 1.0 : 0.0;
        float alpha = max(ring * mix(0.45, 1.0, filled), disc * mix(0.12, 0.3, filled));
        color.a *= alpha;
    } else if (kind == 0 || kind == 1) {
        float d = kind == 0 ? Box(vLocal, size * 0.5) : RoundBox(vLocal, size * 0.5, side * 0.25);
        color.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else {
        // Icons keep their proportions: they fill the square on the shorter side.
        vec2 n = vLocal / side;
        vec2 shape = Shape(kind, n, max(fwidth(n.x) + fwidth(n.y), 1e-4) * 0.7);
        color.rgb *= shape.y;
        color.a *= shape.x;
    }
    if (!Filled(vUv)) color.a = 0.0;
    if (color.a <= 0.002) discard;
    fragColor = color;
}
)";

// Needs a draw of three vertices and no vertex buffer, as the corners come from gl_VertexID: 0, 1
// and 2 give (0, 0), (2, 0) and (0, 2), which land at (-1, -1), (3, -1) and (-1, 3). That triangle
// reaches past the screen and covers it without a diagonal seam. Its depth is 1, the far plane, so
// whatever is nearer can cover it.
const char* const SKY_VERTEX = R"(
out float vHeight;  // 0 at the bottom of the screen, 1 at the top
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vHeight = corner.y * 0.5;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Heights up to 0.2 keep the pure horizon colour, and above that the blend toward the top colour
// starts smoothly. The alpha is 1, so the sky is opaque.
const char* const SKY_FRAGMENT = R"(
precision highp float;
in float vHeight;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uHorizonColor, uTopColor, smoothstep(0.2, 1.0, vHeight)), 1.0); }
)";

}  // namespace platform::shaders
