/*
 * Records or passes on what a shader callback sets through IMaterialRendererServices. Each named
 * setter forwards to the engine's services when they are given, appends a Constant with its stage,
 * kind, values and the engine's answer, and returns that answer to the callback. Without engine
 * services every constant counts as accepted and only the driver is offered. names and get read
 * the record in call order. ProbingCallback wraps a real callback: for each engine request it
 * builds a RecordingServices over the engine's services, runs the target through it, and keeps
 * that call's constants.
 */
#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>
#include <vector>

// Notes every constant a shader callback sets, in order, with its stage, kind and values.
// Given the engine's own services it also passes each call on and notes whether the shader
// took it (a constant the compiled program does not have is refused).
class RecordingServices : public irr::video::IMaterialRendererServices
{
public:
    struct Constant
    {
        std::string name;
        // True for the setPixelShaderConstant overloads and false for the vertex ones.
        bool pixel;
        // True for the bool and s32 overloads, false for f32.
        bool integer;
        // Stored as floats, so s32 values beyond 2^24 in magnitude may round; bool calls leave
        // this empty.
        std::vector<irr::f32> values;
        bool accepted;
    };

    RecordingServices(irr::video::IVideoDriver* driver, irr::video::IMaterialRendererServices* engine = nullptr)
        : driver(driver), engine(engine)
    {
    }

    void setBasicRenderStates(const irr::video::SMaterial& material, const irr::video::SMaterial& last,
                              bool reset) override
    {
        if (engine)
            engine->setBasicRenderStates(material, last, reset);
    }
    bool setVertexShaderConstant(const irr::c8* name, const irr::f32* floats, int count) override
    {
        const bool accepted = engine ? engine->setVertexShaderConstant(name, floats, count) : true;
        return note(name, false, false, std::vector<irr::f32>(floats, floats + count), accepted);
    }
    bool setVertexShaderConstant(const irr::c8* name, const bool* bools, int count) override
    {
        const bool accepted = engine ? engine->setVertexShaderConstant(name, bools, count) : true;
        // Bool values are not kept; only the name, stage and kind are recorded.
        return note(name, false, true, {}, accepted);
    }
    bool setVertexShaderConstant(const irr::c8* name, const irr::s32* ints, int count) override
    {
        const bool accepted = engine ? engine->setVertexShaderConstant(name, ints, count) : true;
        return note(name, false, true, std::vector<irr::f32>(ints, ints + count), accepted);
    }
    // The register-based overload records nothing except this flag, which tests check to confirm
    // that a callback uses named constants only.
    void setVertexShaderConstant(const irr::f32*, irr::s32, irr::s32) override { registerConstants = true; }
    bool setPixelShaderConstant(const irr::c8* name, const irr::f32* floats, int count) override
    {
        const bool accepted = engine ? engine->setPixelShaderConstant(name, floats, count) : true;
        return note(name, true, false, std::vector<irr::f32>(floats, floats + count), accepted);
    }
    bool setPixelShaderConstant(const irr::c8* name, const bool* bools, int count) override
    {
        const bool accepted = engine ? engine->setPixelShaderConstant(name, bools, count) : true;
        return note(name, true, true, {}, accepted);
    }
    bool setPixelShaderConstant(const irr::c8* name, const irr::s32* ints, int count) override
    {
        const bool accepted = engine ? engine->setPixelShaderConstant(name, ints, count) : true;
        return note(name, true, true, std::vector<irr::f32>(ints, ints + count), accepted);
    }
    void setPixelShaderConstant(const irr::f32*, irr::s32, irr::s32) override { registerConstants = true; }
    irr::video::IVideoDriver* getVideoDriver() override { return driver; }

    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const Constant& c : constants)
            all.push_back(c.name);
        return all;
    }
    const Constant& get(const std::string& name) const
    {
        for (const Constant& c : constants)
            if (c.name == name)
                return c;
        // On a miss, a non-fatal failure is raised and a static empty Constant is returned, so the
        // caller still gets a reference that outlives the call and the test keeps running.
        static const Constant none{"", false, false, {}, false};
        ADD_FAILURE() << name << " was not set";
        return none;
    }

    std::vector<Constant> constants;
    bool registerConstants = false;

private:
    bool note(const irr::c8* name, bool pixel, bool integer, std::vector<irr::f32> values, bool accepted)
    {
        // The name is copied into a std::string, so the callback's buffer need not live beyond the
        // call.
        constants.push_back({name, pixel, integer, std::move(values), accepted});
        return accepted;
    }
    irr::video::IVideoDriver* driver;
    irr::video::IMaterialRendererServices* engine;
};

// Stands between the engine and a shader callback: each time the engine asks for the
// constants, the callback sets them through a RecordingServices passed on to the engine's.
class ProbingCallback : public irr::video::IShaderConstantSetCallBack
{
public:
    explicit ProbingCallback(irr::video::IShaderConstantSetCallBack& target) : target(target) {}
    void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override
    {
        // The probe exists only for this call and forwards to the engine's services, so the
        // constants still reach the real shader.
        RecordingServices probe(services->getVideoDriver(), services);
        target.OnSetConstants(&probe, userData);
        // Overwritten on each call, so only the latest call is kept, while calls counts all of
        // them.
        lastCall = probe.constants;
        ++calls;
    }

    std::vector<RecordingServices::Constant> lastCall;
    int calls = 0;

private:
    // Held by reference, so the wrapped callback must outlive this object.
    irr::video::IShaderConstantSetCallBack& target;
};
