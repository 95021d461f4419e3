#pragma once
// A subscription a view holds only while it is shown: the key it took (an
// account, a list of accounts) and the calls that take and give it back.
// The view says which key it wants now (empty while hidden or without an
// account); the helper gives back exactly what it took, takes the wanted
// key, and tells the view whenever a held key is given back, because data
// kept under it stops being current then: the pushes no longer arrive.
#include <functional>
#include <utility>

template <class Key>
class ShownSubscription
{
public:
    using Call = std::function<void(const Key&)>;

    ShownSubscription(Call take, Call giveBack) : m_take(std::move(take)), m_giveBack(std::move(giveBack)) {}
    ~ShownSubscription() = default;
    ShownSubscription(const ShownSubscription&) = delete;
    ShownSubscription& operator=(const ShownSubscription&) = delete;

    // Runs after each give-back.
    void setOnDropped(std::function<void()> dropped) { m_dropped = std::move(dropped); }

    // Holds `wanted` from now on; an empty key holds nothing. The same key
    // again changes nothing.
    void follow(const Key& wanted)
    {
        if (wanted == m_held)
            return;
        drop();
        if (wanted.isEmpty())
            return;
        m_held = wanted;
        m_take(wanted);
    }

    void drop()
    {
        if (m_held.isEmpty())
            return;
        const Key held = std::exchange(m_held, Key());
        m_giveBack(held);
        if (m_dropped)
            m_dropped();
    }

    // Takes the held key again (the manager replaces a view's earlier
    // subscription): what the view shows is asked for anew.
    void renew()
    {
        if (!m_held.isEmpty())
            m_take(m_held);
    }

    const Key& held() const { return m_held; }
    bool holds() const { return !m_held.isEmpty(); }

private:
    Call m_take;
    Call m_giveBack;
    std::function<void()> m_dropped;
    Key m_held;
};
