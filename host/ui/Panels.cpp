// The panel registry, the panel utility and the host's widgets.
#include "ui/Panels.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CPMUnknown.h"
#include "HostIDs.h"
#include "ICounterControlData.h"
#include "IPanelControlData.h"
#include "IPanelUtils.h"
#include "ITextControlData.h"
#include "InterfaceFactory.h"
#include "core/Host.h"
#include "core/HostImplementationIDs.h"
#include "core/HostService.h"
#include "core/ObjectModel.h"

namespace {

// The widget ID stays kInvalidWidgetID until CreateWidget sets it; FindWidget and
// PanelRegistry::Show key on this value.
class HostControlView : public CPMUnknown<IControlView> {
public:
    explicit HostControlView(IPMUnknown* boss) : CPMUnknown<IControlView>(boss) {}
    WidgetID GetWidgetID() const override { return fID; }
    void SetWidgetID(WidgetID id) { fID = id; }

private:
    WidgetID fID = kInvalidWidgetID;
};

class HostPanelControlData : public CPMUnknown<IPanelControlData> {
public:
    explicit HostPanelControlData(IPMUnknown* boss) : CPMUnknown<IPanelControlData>(boss) {}

    int32 Length() const override { return static_cast<int32>(fChildren.size()); }
    IControlView* GetWidget(int32 index) const override {
        if (index < 0 || static_cast<size_t>(index) >= fChildren.size())
            return nullptr;
        return fChildren[static_cast<size_t>(index)].get();
    }
    // Searches depth-first in child order, and a child's own match wins before its subtree is
    // searched: depth 0 looks at direct children only, depth 1 also at their children. The pointer
    // returned carries no added reference, unlike PanelRegistry::Query.
    IControlView* FindWidget(WidgetID widget, int32 depth) const override {
        for (const auto& child : fChildren) {
            if (child->GetWidgetID() == widget)
                return child.get();
            if (depth > 0) {
                // A child without IPanelControlData gives a null pointer here and is not descended
                // into.
                InterfacePtr<IPanelControlData> inner(child, IID_IPANELCONTROLDATA);
                if (IControlView* found = inner ? inner->FindWidget(widget, depth - 1) : nullptr)
                    return found;
            }
        }
        return nullptr;
    }
    // The AddRef is the reference the vector keeps, since the InterfacePtr built from the raw
    // pointer takes it over; the caller keeps its own. `child` must be non-null, which
    // AddChildWidget checks.
    void Add(IControlView* child) {
        child->AddRef();
        fChildren.emplace_back(child);
    }

private:
    std::vector<InterfacePtr<IControlView>> fChildren;
};

class HostTextControlData : public CPMUnknown<ITextControlData> {
public:
    explicit HostTextControlData(IPMUnknown* boss) : CPMUnknown<ITextControlData>(boss) {}
    void SetString(const PMString& text) override { fText = text; }
    PMString GetString() const override { return fText; }

private:
    PMString fText;
};

class HostCounterControlData : public CPMUnknown<ICounterControlData> {
public:
    explicit HostCounterControlData(IPMUnknown* boss) : CPMUnknown<ICounterControlData>(boss) {}
    int32 GetMinimum() const override { return fMinimum; }
    int32 GetMaximum() const override { return fMaximum; }
    int32 GetValue() const override { return fValue; }
    // Clamps into the current range: with range 0..100, SetValue(150) stores 100 and SetValue(-5)
    // stores 0.
    void SetValue(int32 value) override { fValue = std::clamp(value, fMinimum, fMaximum); }
    // A maximum below the minimum collapses the range to the minimum, so SetRange(10, 5) gives
    // 10..10, and the stored value is clamped again so it stays inside.
    void SetRange(int32 minimum, int32 maximum) {
        fMinimum = minimum;
        fMaximum = std::max(minimum, maximum);
        fValue = std::clamp(fValue, fMinimum, fMaximum);
    }

private:
    int32 fMinimum = 0;
    int32 fMaximum = 0;
    int32 fValue = 0;
};

class HostPanelUtils : public CPMUnknown<IPanelUtils> {
public:
    explicit HostPanelUtils(IPMUnknown* boss) : CPMUnknown<IPanelUtils>(boss) {}
    // Null when no host is current; otherwise the registry's Query, which adds a reference for the
    // caller.
    IControlView* QueryPanelByWidgetID(WidgetID panel) const override {
        auto* host = pagehost::Host::Current();
        return host ? pagehost::PanelRegistry::Of(*host).Query(panel) : nullptr;
    }
};

}  // namespace

CREATE_PMINTERFACE(HostControlView, kHostControlViewImpl)
CREATE_PMINTERFACE(HostPanelControlData, kHostPanelControlDataImpl)
CREATE_PMINTERFACE(HostTextControlData, kHostTextControlDataImpl)
CREATE_PMINTERFACE(HostCounterControlData, kHostCounterControlDataImpl)
CREATE_PMINTERFACE(HostPanelUtils, kHostPanelUtilsImpl)

namespace pagehost {

namespace {

HostService<PanelRegistry> gPanels;

// Makes a free boss of `cls` and gives its control view the ID `id`; a boss without IControlView
// yields a null pointer, so each Create function below can return null and then skips its setup.
InterfacePtr<IControlView> CreateWidget(ClassID cls, WidgetID id) {
    InterfacePtr<IPMUnknown> boss(ObjectModel::Instance().CreateFreeBoss(cls));
    InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
    if (view)
        static_cast<HostControlView*>(view.get())->SetWidgetID(id);
    return view;
}

}  // namespace

PanelRegistry& PanelRegistry::Of(Host& host) {
    return gPanels.Get(host, [] { return std::make_unique<PanelRegistry>(); });
}

// Null is ignored. Assigning into the map releases a panel already shown under the same widget ID,
// so the new one replaces it.
void PanelRegistry::Show(IControlView* panel) {
    if (!panel)
        return;
    panel->AddRef();
    fPanels[panel->GetWidgetID()] = InterfacePtr<IControlView>(panel);
}

// Erasing drops the registry's reference; an ID that is not shown changes nothing.
void PanelRegistry::Hide(WidgetID panel) {
    fPanels.erase(panel);
}

IControlView* PanelRegistry::Query(WidgetID panel) const {
    auto it = fPanels.find(panel);
    if (it == fPanels.end())
        return nullptr;
    // The extra reference belongs to the caller, who must release it; the map keeps its own.
    it->second->AddRef();
    return it->second.get();
}

InterfacePtr<IControlView> CreatePanelWidget(WidgetID id) {
    return CreateWidget(kPanelBoss, id);
}

InterfacePtr<IControlView> CreateTextWidget(WidgetID id, const PMString& text) {
    InterfacePtr<IControlView> view = CreateWidget(kTextWidgetBoss, id);
    InterfacePtr<ITextControlData> data(view, IID_ITEXTCONTROLDATA);
    if (data)
        data->SetString(text);
    return view;
}

InterfacePtr<IControlView> CreateCounterWidget(WidgetID id, int32 minimum, int32 maximum,
                                               int32 value) {
    InterfacePtr<IControlView> view = CreateWidget(kCounterWidgetBoss, id);
    InterfacePtr<ICounterControlData> data(view, IID_ICOUNTERCONTROLDATA);
    if (data) {
        auto* counter = static_cast<HostCounterControlData*>(data.get());
        // The range is set before the value so the value is clamped to the new range and not to
        // the default 0..0, which would turn every value into 0.
        counter->SetRange(minimum, maximum);
        counter->SetValue(value);
    }
    return view;
}

// Fails, changing nothing, for a null child or a panel whose boss has no IPanelControlData.
bool AddChildWidget(IControlView* panel, IControlView* child) {
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    if (!data || !child)
        return false;
    static_cast<HostPanelControlData*>(data.get())->Add(child);
    return true;
}

}  // namespace pagehost
