#pragma once

// The part of a kind that the composition root (Application) built, for the four class-level
// accessors the design keeps: QMEvents::sharedEvents, AnnounceController::announcer,
// TextBlockManager::sharedTextBlockManager and AllBirthdaysController::
// sharedAllBirthdaysController. The root lends a way to its part (which may build it on first
// use) for as long as a Lease lives; the accessor only forwards to it. Nothing else reaches
// parts this way: everything else is handed what it needs.
//
// Where no root lent one, get() is a missing part: a failed assertion in debug builds and a
// fatal log line naming the accessor in release builds. getOrOwn() makes a part of its own
// instead, for a part that needs nothing else (a unit test without an application).

#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>

template <class T> class RootPart
{
public:
    using Provider = std::function<T&()>;

    // Lends the provider until it goes; the one lent before comes back then (leases nest, as
    // a test's application inside another's).
    class Lease
    {
    public:
        explicit Lease(Provider provider)
            : m_provider(std::move(provider)), m_previous(std::exchange(s_current, &m_provider))
        {
        }
        ~Lease() { s_current = m_previous; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        Provider m_provider;
        Provider* m_previous;
    };

    static bool isLent() { return s_current != nullptr; }

    static T& get(const char* accessor)
    {
        if (!s_current) {
            Q_ASSERT_X(false, accessor, "no application has built this part");
            qFatal("%s: no application has built this part", accessor);
        }
        return (*s_current)();
    }

    template <class Make> static T& getOrOwn(Make make)
    {
        if (s_current)
            return (*s_current)();
        static std::unique_ptr<T> own = make();
        return *own;
    }

private:
    static inline Provider* s_current = nullptr;
};
