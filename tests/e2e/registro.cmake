# End-to-end cases run under Wine (registered later).
