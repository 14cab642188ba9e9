/*
 * Hands names, key descriptions and a live-region mark to the system's accessibility annotation
 * service, attached by window handle. The calls share one service pointer, which
 * StartPlaceAnnotations fetches; calls made before that are dropped, not queued, so a caller has
 * to name its places again afterwards.
 */
#include "windows/place_annotations.h"

// The GUIDs of the accessibility API are defined here, once.
#include <initguid.h>
// After initguid.h, which makes its GUIDs definitions.
#include <oleacc.h>

#include <string>

#include "windows/late_libraries.h"
#include "windows/wide_text.h"

namespace porukamin::win {

namespace {

IAccPropServices* g_services = nullptr;

// UI Automation's LiveSetting property, and its value for a polite region.
constexpr GUID kLiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kPolite = 1;

void Annotate(HWND place, const MSAAPROPID& property, std::string_view text) {
    if (g_services == nullptr) {
        return;
    }
    const std::wstring wide = Wide(text);
    g_services->SetHwndPropStr(place, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                               wide.c_str());
}

}  // namespace

void StartPlaceAnnotations() {
    if (g_services == nullptr) {
        // COM has to be up on this thread before the object can be created. If creation fails the
        // pointer stays null, and a later call tries again.
        late::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        late::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IAccPropServices, reinterpret_cast<void**>(&g_services));
    }
}

void NamePlace(HWND place, std::string_view name) {
    Annotate(place, PROPID_ACC_NAME, name);
}

void DescribePlace(HWND place, std::string_view description) {
    Annotate(place, PROPID_ACC_DESCRIPTION, description);
}

void MarkPoliteLiveRegion(HWND window) {
    if (g_services == nullptr) {
        return;
    }
    // The property is numeric, so it goes as a VT_I4 variant instead of through Annotate, which
    // carries strings.
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = kPolite;
    g_services->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                            kLiveSettingProperty, value);
}

}  // namespace porukamin::win
