#pragma once

/** The look a panel hands down to its controls: an opacity, an enablement and a freeze switch. A
    module panel keeps a list of its controls' mix-ins and fans a new opacity or enablement out to
    all of them (a slot switched off fades and disables its controls); a panel pins the look of one
    control by setting it and then freezing it.

    The mix-in neither repaints nor touches the component's own JUCE enablement: a control reads
    `enablement` and `opacity` when it paints, and may override the setters to do more. A control is
    never deleted through its mix-in (the destructor is protected and not virtual). Message thread
    only. */
class QorlComponent
{
public:
    /** Stores `on` unless frozen. */
    virtual void setEnablement(bool on)
    {
        if (!ignoreChange)
            enablement = on;
    }
    /** Stores the alpha factor `alpha` (0..1) unless frozen. */
    virtual void setOpacity(float alpha)
    {
        if (!ignoreChange)
            opacity = alpha;
    }
    /** While on, setEnablement and setOpacity change nothing. */
    virtual void setIgnoreChange(bool on) { ignoreChange = on; }

    bool getEnablement() const noexcept { return enablement; }
    float getOpacity() const noexcept { return opacity; }
    bool isIgnoringChange() const noexcept { return ignoreChange; }

protected:
    QorlComponent() = default;
    QorlComponent(const QorlComponent&) = default;
    QorlComponent& operator=(const QorlComponent&) = default;
    ~QorlComponent() = default;

    bool enablement = true;
    float opacity = 1.0f;
    bool ignoreChange = false;
};
