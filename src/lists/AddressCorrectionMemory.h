#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MainMetadata;
class MainRepository;

// What the account remembers of addresses changed by hand: whether a change is kept as
// a correction for later imports, and whether an excluded contact whose address was
// corrected goes back into its list (each asked until the user says not to ask again),
// and where the corrections go.
class AddressCorrectionMemory
{
public:
    using Recorder = std::function<void(const QString& email, const QString& correction)>;

    // What follows an address typed over another in a grid: either the user is asked, or
    // the remembered answers say whether the change is recorded and, in an exclusion
    // grid, whether the row goes back among the included ones.
    struct ChangedAddressStep
    {
        bool ask = true;
        bool record = false;
        bool include = false;
    };

    AddressCorrectionMemory(std::shared_ptr<MainMetadata> metadata, Recorder record);
    // Corrections stored in the account's table of corrections by a worker, in the order
    // they were recorded; `refused` hears on the GUI thread of each one the table refused
    // (its address and correction, and the database file, for the cause). Recorded on the
    // GUI thread.
    using Refused = std::function<void(const QString& email, const QString& correction, const QString& file)>;
    static std::shared_ptr<AddressCorrectionMemory> inRepository(std::shared_ptr<MainMetadata> metadata,
                                                                 std::shared_ptr<MainRepository> repository,
                                                                 Refused refused = {});

    // The remembered answers; none while the user is still to be asked.
    std::optional<bool> addCorrectionOnChanged() const;
    std::optional<bool> includeOnChanged() const;
    // Keeps the answers (the second only when it was asked) so that they are not asked again.
    void remember(bool addCorrection, std::optional<bool> include);
    void record(const QString& email, const QString& correction) const;

    // An exclusion grid asks until both answers are remembered, any other grid until the
    // first is.
    ChangedAddressStep stepForChangedAddress(bool exclusionGrid) const;
    // The user's answer to the question about `from` changed into `to`: kept when the
    // user asked not to be asked again (the include answer only from an exclusion grid),
    // and the correction recorded when asked for.
    void answer(bool exclusionGrid, const QString& from, const QString& to, bool record, bool include,
                bool doNotAskAgain);
    // The automatic correction is offered by itself no more (the user may still ask).
    void stopOfferingCorrection();

private:
    std::shared_ptr<MainMetadata> m_metadata;
    Recorder m_record;
};
