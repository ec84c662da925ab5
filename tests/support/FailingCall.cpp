#include "tests/support/FailingCall.h"

#include <cerrno>
#include <type_traits>

namespace {

struct Injection
{
    int code = 0;
    int nth = 0;
    bool onward = false;
    int uses = 0;
    int failures = 0;

    bool failsNow()
    {
        ++uses;
        const bool fails = uses == nth || (onward && uses > nth);
        failures += fails ? 1 : 0;
        return fails;
    }
};

Injection injection;

template <auto Member> constexpr bool isClose()
{
    if constexpr (std::is_same_v<decltype(Member), decltype(&gui::FileCalls::close)>)
        return Member == &gui::FileCalls::close;
    return false;
}

template <auto Member> struct Failing;

// Stands in for one entry of the table: fails when its turn comes, else does what the system does.
template <typename Result, typename... Args, Result (*gui::FileCalls::*Member)(Args...)>
struct Failing<Member>
{
    static Result call(Args... args)
    {
        if (!injection.failsNow())
            return (gui::FileCalls::system().*Member)(args...);
        // A close that fails has still freed the descriptor.
        if constexpr (isClose<Member>())
            (gui::FileCalls::system().*Member)(args...);
        errno = injection.code;
        return Result(-1);
    }
    static void install() { gui::FileCalls::current().*Member = &call; }
};

void install(FailingCall::Call call)
{
    switch (call) {
    case FailingCall::CreateNew:
        return Failing<&gui::FileCalls::createNew>::install();
    case FailingCall::OpenWrite:
        return Failing<&gui::FileCalls::openWrite>::install();
    case FailingCall::Write:
        return Failing<&gui::FileCalls::write>::install();
    case FailingCall::Reserve:
        return Failing<&gui::FileCalls::reserve>::install();
    case FailingCall::Truncate:
        return Failing<&gui::FileCalls::truncate>::install();
    case FailingCall::Sync:
        return Failing<&gui::FileCalls::sync>::install();
    case FailingCall::Close:
        return Failing<&gui::FileCalls::close>::install();
    case FailingCall::SetOwner:
        return Failing<&gui::FileCalls::setOwner>::install();
    case FailingCall::SetMode:
        return Failing<&gui::FileCalls::setMode>::install();
    case FailingCall::ListAttributes:
        return Failing<&gui::FileCalls::listAttributes>::install();
    case FailingCall::SetAttribute:
        return Failing<&gui::FileCalls::setAttribute>::install();
    case FailingCall::Replace:
        return Failing<&gui::FileCalls::replace>::install();
    case FailingCall::SyncFolder:
        return Failing<&gui::FileCalls::syncFolder>::install();
    }
}

} // namespace

FailingCall::FailingCall(Call call, int code, int nth, bool onward)
    : saved(gui::FileCalls::current())
{
    injection = Injection {code, nth, onward};
    install(call);
}

FailingCall::~FailingCall()
{
    gui::FileCalls::current() = saved;
}

int FailingCall::failures()
{
    return injection.failures;
}
