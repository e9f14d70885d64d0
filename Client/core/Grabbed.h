#pragma once

// Replaces a counted engine pointer held in slot: the new object is grabbed before the
// old one is dropped, so assigning the object a slot already holds is harmless.
template <class T>
void replaceGrabbed(T*& slot, T* value)
{
    if (value == slot)
        return;
    if (value)
        value->grab();
    if (slot)
        slot->drop();
    slot = value;
}
