#pragma once

// Makes an instance the shared one of its class for as long as this object lives, then puts
// the previous one back and destroys the instance. Works with every installer of the form
// `Previous install(Previous)`, e.g. SettingsStore::installStandard, so that
// the application and tests tear down in the reverse order of building up.

#include <utility>

template <class Pointer> class ScopedShared
{
public:
    using Installer = Pointer (*)(Pointer);

    template <class Instance>
    ScopedShared(Installer install, Instance instance)
        : m_install(install), m_instance(instance.get()),
          m_previous(install(Pointer(std::move(instance))))
    {
    }
    ~ScopedShared()
    {
        // What the installer hands back is the instance installed here; it dies with this line.
        m_install(std::move(m_previous));
    }
    ScopedShared(const ScopedShared&) = delete;
    ScopedShared& operator=(const ScopedShared&) = delete;

    auto* get() const { return m_instance; }
    auto& operator*() const { return *m_instance; }
    auto* operator->() const { return m_instance; }

private:
    Installer m_install;
    decltype(std::declval<Pointer>().get()) m_instance;
    Pointer m_previous;
};

template <class Pointer, class Instance>
ScopedShared(Pointer (*)(Pointer), Instance) -> ScopedShared<Pointer>;
