/*
 * Builds B3D pieces as byte strings: integers as four little-endian bytes, floats as their bit
 * patterns in the same order, and names ending in a NUL. chunk wraps a body in its tag and byte
 * length. The static helpers make records and chunks, and bytes() nests the instance fields as
 * BB3D holding TEXS, BRUS and NODE, with MESH, VRTS and TRIS inside the node. A test can therefore
 * replace one field and keep the rest consistent.
 */
#include "support/B3dBuilder.h"

#include <cstring>

std::string B3dBuilder::chunk(const std::string& tag, const std::string& body)
{
    // The length counts only the body, not the tag or the length field; a 12-byte body gives the
    // tag, then 0C 00 00 00, then the body.
    return tag + i32(std::int32_t(body.size())) + body;
}

std::string B3dBuilder::i32(std::int32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += char((std::uint32_t(value) >> (8 * i)) & 0xFF);
    return out;
}

std::string B3dBuilder::f32(float value)
{
    std::int32_t raw = 0;
    // memcpy copies the float's bits unchanged, and i32 then writes them in little-endian order.
    std::memcpy(&raw, &value, sizeof raw);
    return i32(raw);
}

std::string B3dBuilder::floats(std::initializer_list<float> values)
{
    std::string out;
    for (float value : values)
        out += f32(value);
    return out;
}

std::string B3dBuilder::text(const std::string& value)
{
    return value + '\0';
}

std::string B3dBuilder::textureRecord(const std::string& name)
{
    return text(name) + i32(1) + i32(2) + floats({0.f, 0.f, 1.f, 1.f, 0.f});
}

std::string B3dBuilder::brushRecord(std::vector<std::int32_t> textureIds, float red)
{
    // The number of ids appended should match the layer count that is later passed to brushes().
    std::string out = text("brush") + floats({red, 1.f, 1.f, 1.f, 0.f}) + i32(1) + i32(0);
    for (std::int32_t id : textureIds)
        out += i32(id);
    return out;
}

std::string B3dBuilder::brushes(std::int32_t layers, const std::vector<std::string>& records)
{
    std::string body = i32(layers);
    for (const std::string& record : records)
        body += record;
    return chunk("BRUS", body);
}

std::string B3dBuilder::vertices(int count)
{
    // Flags 0, one texture-coordinate set of two coordinates, matching the five floats per vertex
    // below: three for position and two for coordinates.
    std::string body = i32(0) + i32(1) + i32(2);
    for (int i = 0; i < count; ++i)
        body += floats({float(i % 2), 0.f, float(i / 2), float(i % 2), float(i / 2)});
    return chunk("VRTS", body);
}

std::string B3dBuilder::triangles(std::int32_t brush, std::vector<std::int32_t> corners)
{
    std::string body = i32(brush);
    for (std::int32_t corner : corners)
        body += i32(corner);
    return chunk("TRIS", body);
}

std::string B3dBuilder::bone(std::vector<std::pair<std::int32_t, float>> weights)
{
    std::string body;
    for (const auto& [vertex, weight] : weights)
        body += i32(vertex) + f32(weight);
    return chunk("BONE", body);
}

std::string B3dBuilder::nodeHeader(const std::string& name)
{
    return text(name) + floats({0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f});
}

std::string B3dBuilder::bytes() const
{
    // meshBrush and the extra chunks are written exactly as set, so a test can put any value or
    // trailing chunk here.
    const std::string mesh = chunk("MESH", i32(meshBrush) + vertexChunk + triangleChunk + meshExtra);
    const std::string node = chunk("NODE", nodeHeader("root") + mesh + nodeExtra);
    // Textures and brushes sit at the top level, before the root node, with topExtra last.
    return chunk("BB3D", i32(1) + textures + brushChunk + node + topExtra);
}
