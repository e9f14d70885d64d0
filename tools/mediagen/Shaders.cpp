// GLSL shaders (1.10/1.20 compatibility). The uniform names are the ones the game's shader
// callbacks set; Irrlicht's GL driver feeds the tangent of EVT_TANGENTS vertices as
// texture coordinate 1 and the binormal as texture coordinate 2.
#include "EntryHelpers.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace mediagen
{

namespace
{

// All vectors are formed in object space, against gl_Vertex: the eye is the inverse model-view
// applied to the origin, and lights go through matWorldInverse. They are left unnormalised, so the
// pixel shader can use their length for attenuation. The varying names must match bumpPixel
// exactly.
const char* const bumpVertex = R"(// Tangent-space bump mapping: the four light positions arrive in world space and are
// taken to object space, then to tangent space for the pixel shader.
uniform mat4 matWorldInverse;
uniform vec3 fvLightPosition1;
uniform vec3 fvLightPosition2;
uniform vec3 fvLightPosition3;
uniform vec3 fvLightPosition4;

varying vec2 texCoord;
varying vec3 viewDirection;
varying vec3 lightDirection1;
varying vec3 lightDirection2;
varying vec3 lightDirection3;
varying vec3 lightDirection4;

vec3 toTangentSpace(vec3 v, vec3 tangent, vec3 binormal, vec3 normal)
{
    return vec3(dot(v, tangent), dot(v, binormal), dot(v, normal));
}

vec3 lightVector(vec3 worldPosition, vec3 tangent, vec3 binormal, vec3 normal)
{
    vec3 objectLight = (matWorldInverse * vec4(worldPosition, 1.0)).xyz;
    return toTangentSpace(objectLight - gl_Vertex.xyz, tangent, binormal, normal);
}

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    texCoord = gl_MultiTexCoord0.xy;
    vec3 normal = normalize(gl_Normal);
    vec3 tangent = normalize(gl_MultiTexCoord1.xyz);
    vec3 binormal = normalize(gl_MultiTexCoord2.xyz);
    vec3 eye = (gl_ModelViewMatrixInverse * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
    viewDirection = toTangentSpace(eye - gl_Vertex.xyz, tangent, binormal, normal);
    lightDirection1 = lightVector(fvLightPosition1, tangent, binormal, normal);
    lightDirection2 = lightVector(fvLightPosition2, tangent, binormal, normal);
    lightDirection3 = lightVector(fvLightPosition3, tangent, binormal, normal);
    lightDirection4 = lightVector(fvLightPosition4, tangent, binormal, normal);
}
)";

// Attenuation is 1 / (1 + d²/s²), so a light at distance d = s gives 0.5 and one at 2s gives 0.2.
// A strength of 0 or less turns the light off. Normal-map texels are mapped from [0,1] to [-1,1],
// so fBumpStrength 0 gives the flat normal (0,0,1). The specular power is raised to at least 1,
// and the output alpha comes from the base texture alone.
const char* const bumpPixel = R"(// Diffuse + specular from up to four lights over the base texture, the surface normal
// taken from the normal map (tangent space) and blended by fBumpStrength.
uniform sampler2D baseMap;
uniform sampler2D bumpMap;
uniform float fLightStrength1;
uniform float fLightStrength2;
uniform float fLightStrength3;
uniform float fLightStrength4;
uniform vec4 fvAmbient;
uniform vec4 fvLight1Color;
uniform vec4 fvLight2Color;
uniform vec4 fvLight3Color;
uniform vec4 fvLight4Color;
uniform float fSpecularPower;
uniform float fSpecularStrength;
uniform float fBumpStrength;

varying vec2 texCoord;
varying vec3 viewDirection;
varying vec3 lightDirection1;
varying vec3 lightDirection2;
varying vec3 lightDirection3;
varying vec3 lightDirection4;

// Strength is the light's reach: the light fades with distance relative to it.
vec3 shade(vec3 toLight, float strength, vec4 colour, vec3 normal, vec3 view, inout vec3 specular)
{
    if (strength <= 0.0)
        return vec3(0.0);
    float dist = length(toLight);
    vec3 l = toLight / max(dist, 0.0001);
    float attenuation = 1.0 / (1.0 + (dist * dist) / (strength * strength));
    float diffuse = max(dot(normal, l), 0.0);
    vec3 halfway = normalize(l + view);
    float shine = pow(max(dot(normal, halfway), 0.0), max(fSpecularPower, 1.0));
    specular += colour.rgb * shine * fSpecularStrength * attenuation * step(0.0, diffuse);
    return colour.rgb * diffuse * attenuation;
}

void main()
{
    vec4 base = texture2D(baseMap, texCoord);
    vec3 bump = texture2D(bumpMap, texCoord).xyz * 2.0 - 1.0;
    vec3 normal = normalize(mix(vec3(0.0, 0.0, 1.0), bump, clamp(fBumpStrength, 0.0, 1.0)));
    vec3 view = normalize(viewDirection);
    vec3 specular = vec3(0.0);
    vec3 light = fvAmbient.rgb;
    light += shade(lightDirection1, fLightStrength1, fvLight1Color, normal, view, specular);
    light += shade(lightDirection2, fLightStrength2, fvLight2Color, normal, view, specular);
    light += shade(lightDirection3, fLightStrength3, fvLight3Color, normal, view, specular);
    light += shade(lightDirection4, fLightStrength4, fvLight4Color, normal, view, specular);
    gl_FragColor = vec4(base.rgb * light + specular, base.a);
}
)";

// The sway weight is (1 - v) × windStrength, so with windStrength 1 a vertex at v = 0.25 moves up
// to 0.45 in x and 0.3 in z. The x sway repeats about every 3.7 s (2π/1.7) and the z sway about
// every 4.6 s. The offset is added to gl_Vertex before the shader's own ModelViewProjectionMatrix
// uniform is applied.
const char* const vegetationVertex =
    R"(// Wind sway for world-space grass patches and leaves: the tops (texture v near 0) move,
// the roots stay; the phase follows the world position so neighbours do not sway in step.
uniform mat4 ModelViewProjectionMatrix;
uniform float time;
uniform float windStrength;

void main()
{
    vec4 position = gl_Vertex;
    float weight = clamp(1.0 - gl_MultiTexCoord0.y, 0.0, 1.0) * windStrength;
    float phase = time * 1.7 + position.x * 0.21 + position.z * 0.17;
    position.x += sin(phase) * weight * 0.6;
    position.z += cos(phase * 0.8) * weight * 0.4;
    gl_Position = ModelViewProjectionMatrix * position;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
)";

// Reads gl_TexCoord[0] and gl_Color as written by vegetationVertex, so the output alpha is the
// texture alpha times the vertex alpha.
const char* const vegetationPixel = R"(// Texture times vertex colour; the vertex alpha carries the distance fade.
uniform sampler2D texture0;

void main()
{
    gl_FragColor = texture2D(texture0, gl_TexCoord[0].xy) * gl_Color;
}
)";

// ftransform gives the same position as the fixed-function pipeline, and the texture coordinate
// and colour pass through for leavesPixel.
const char* const leavesVertex = R"(// Tree leaves: built-in state only (the game sets no uniforms for them).
void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
)";

// The cut-out test runs after tinting, so the vertex alpha counts too: a texel alpha of 0.8 with a
// vertex alpha of 0.5 gives 0.4 and is discarded.
const char* const leavesPixel = R"(// Leaf texture from unit 0 tinted by the vertex colour; cut-out edges like the alpha
// reference material the leaves are drawn with.
uniform sampler2D texture0;

void main()
{
    vec4 colour = texture2D(texture0, gl_TexCoord[0].xy) * gl_Color;
    if (colour.a < 0.5)
        discard;
    gl_FragColor = colour;
}
)";

// The lambda keeps only the pointer, which stays valid because every source is a namespace-scope
// string literal.
void addShader(MediaRegistry& registry, const std::string& name, const char* source)
{
    registry.add(fileEntry("media/shaders/" + name, MediaKind::Text),
                 [source](const GenContext& context, const MediaEntry& entry) {
                     std::string path = outputPath(context, entry);
                     // Parent folders are created on demand, and binary mode writes the literal's
                     // newlines unchanged.
                     std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                     std::ofstream out(path, std::ios::binary);
                     out << source;
                     // A failed open or write leaves the stream bad, and this throws instead of
                     // leaving a partial shader behind.
                     if (!out)
                         throw std::runtime_error("cannot write " + path);
                 });
}

} // namespace

// Each vertex/pixel pair shares its varying names, so the two files of a pair have to be changed
// together.
void registerShaders(MediaRegistry& registry)
{
    addShader(registry, "bump_vs.glsl", bumpVertex);
    addShader(registry, "bump_ps.glsl", bumpPixel);
    addShader(registry, "vegetation.vert", vegetationVertex);
    addShader(registry, "vegetation.frag", vegetationPixel);
    addShader(registry, "leaves.vert", leavesVertex);
    addShader(registry, "leaves.frag", leavesPixel);
}

} // namespace mediagen
