#pragma once

#include "oracle/oci_client.h"

namespace oracle {

// The client with one error handle: every call's result is checked here, and a failure
// becomes base::Error with the server's "ORA-nnnnn: text".
class OciCalls {
public:
    OciCalls(const OciClient &client, OCIError *error) : client_(client), error_(error) {}

    const OciClient &client() const { return client_; }
    OCIError *error() const { return error_; }

    // Throws on OCI_ERROR and on any result but success or success with information.
    sword check(sword result);
    // Whether a failure so far said the connection is gone.
    bool lost() const { return lost_; }

    // The first error record of a handle, "ORA-nnnnn: text", and its number.
    static QString errorText(const OciClient &client, void *handle, ub4 handleType, sb4 *code = nullptr);

private:
    const OciClient &client_;
    OCIError *error_;
    bool lost_ = false;
};

}
