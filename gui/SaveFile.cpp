#include "gui/SaveFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>

#include "gui/NativePath.h"

namespace gui {

namespace {

constexpr int nameAttempts = 64;
// New files get what the umask leaves of this.
constexpr mode_t newFileMode = 0666;

} // namespace

SaveFile::~SaveFile()
{
    file.close();
    if (descriptor >= 0)
        ::close(descriptor);
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
}

std::unique_ptr<SaveFile> SaveFile::open(const QString& path)
{
    const QByteArray name = NativePath::encode(path);
    if (name.isEmpty())
        return nullptr;
    std::unique_ptr<SaveFile> saving(new SaveFile);
    if (!saving->start(name))
        return nullptr;
    return saving;
}

bool SaveFile::start(const QByteArray& name)
{
    target = name;
    // A symbolic link stays a link: the file it points to is saved.
    if (char resolved[PATH_MAX]; ::realpath(name.constData(), resolved))
        target = resolved;
    struct stat old
    {
    };
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || ::access(target.constData(), W_OK) != 0))
        return false;
    if (!createBeside(exists ? &old : nullptr)) {
        // Only a folder that may not be written falls back: on a full disk, writing directly would
        // destroy the old file before the new bytes are known to fit.
        if ((errno != EACCES && errno != EPERM) || !openDirectly())
            return false;
    }
    return file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle);
}

// Sets errno when no new file could be made.
bool SaveFile::createBeside(const struct stat* old)
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QByteArray name
            = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (descriptor >= 0) {
            temporary = name;
            return !old || keepOwnerAndMode(*old);
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool SaveFile::openDirectly()
{
    descriptor = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, newFileMode);
    return descriptor >= 0;
}

// Owner before mode: a change of owner clears the set-user-ID and set-group-ID bits. A process that may not
// give the file away may still be allowed to keep its group; when neither is allowed, the new file is the
// process's own, as any file it creates.
bool SaveFile::keepOwnerAndMode(const struct stat& old) const
{
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0
        && ::fchown(descriptor, uid_t(-1), old.st_gid) != 0) { }
    return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

bool SaveFile::commit()
{
    file.close();
    const bool written = ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    descriptor = -1;
    if (!written || !closed)
        return false;
    if (temporary.isEmpty())
        return true;
    if (::rename(temporary.constData(), target.constData()) != 0)
        return false;
    temporary.clear();
    return true;
}

} // namespace gui
