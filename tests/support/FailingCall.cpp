/*
 * Replaces one function pointer in the current FileCalls table with a wrapper that either forwards
 * to the system's table or sets errno and returns -1. The constructor saves the table, starts the
 * counts anew and installs the wrapper; the destructor puts the whole saved table back. Plain
 * function pointers carry no state, so the wrappers share the one global `injection`.
 */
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

    // Counts the use before deciding, so uses run from 1. With nth 2, the first use works, the
    // second fails and the third works again unless `onward` is set.
    bool failsNow()
    {
        ++uses;
        const bool fails = uses == nth || (onward && uses > nth);
        failures += fails ? 1 : 0;
        return fails;
    }
};

Injection injection;

// Compares the types first, because members with different signatures cannot be compared with ==
// at all.
template <auto Member> constexpr bool isClose()
{
    if constexpr (std::is_same_v<decltype(Member), decltype(&gui::files::FileCalls::close)>)
        return Member == &gui::files::FileCalls::close;
    return false;
}

// The specialization reads result and arguments from the member's type, so each wrapper has
// exactly the signature its table entry needs.
template <auto Member> struct Failing;

// Stands in for one entry of the table: fails when its turn comes, else does what the system does.
template <typename Result, typename... Args, Result (*gui::files::FileCalls::*Member)(Args...)>
struct Failing<Member>
{
    static Result call(Args... args)
    {
        if (!injection.failsNow())
            return (gui::files::FileCalls::system().*Member)(args...);
        // A close that fails has still freed the descriptor.
        if constexpr (isClose<Member>())
            (gui::files::FileCalls::system().*Member)(args...);
        // Set last, since the real close above may change errno itself.
        errno = injection.code;
        return Result(-1);
    }
    static void install() { gui::files::FileCalls::current().*Member = &call; }
};

void install(FailingCall::Call call)
{
    switch (call) {
    case FailingCall::CreateNew:
        return Failing<&gui::files::FileCalls::createNew>::install();
    case FailingCall::OpenWrite:
        return Failing<&gui::files::FileCalls::openWrite>::install();
    case FailingCall::Write:
        return Failing<&gui::files::FileCalls::write>::install();
    case FailingCall::Reserve:
        return Failing<&gui::files::FileCalls::reserve>::install();
    case FailingCall::Truncate:
        return Failing<&gui::files::FileCalls::truncate>::install();
    case FailingCall::Sync:
        return Failing<&gui::files::FileCalls::sync>::install();
    case FailingCall::Close:
        return Failing<&gui::files::FileCalls::close>::install();
    case FailingCall::SetOwner:
        return Failing<&gui::files::FileCalls::setOwner>::install();
    case FailingCall::SetMode:
        return Failing<&gui::files::FileCalls::setMode>::install();
    case FailingCall::ListAttributes:
        return Failing<&gui::files::FileCalls::listAttributes>::install();
    case FailingCall::SetAttribute:
        return Failing<&gui::files::FileCalls::setAttribute>::install();
    case FailingCall::Replace:
        return Failing<&gui::files::FileCalls::replace>::install();
    case FailingCall::SyncFolder:
        return Failing<&gui::files::FileCalls::syncFolder>::install();
    }
}

} // namespace

FailingCall::FailingCall(Call call, int code, int nth, bool onward)
    : saved(gui::files::FileCalls::current())
{
    injection = Injection {code, nth, onward};
    install(call);
}

FailingCall::~FailingCall()
{
    gui::files::FileCalls::current() = saved;
}

int FailingCall::failures()
{
    // The counts outlive the FailingCall and stay readable until the next one is made.
    return injection.failures;
}
