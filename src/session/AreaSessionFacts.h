#pragma once

// The areas below the session (lists, the campaign manager) cannot include the
// account's session: they read what they need of it through answers registered here,
// once per opened account. Every answer reads the live session, so an account switch
// needs no new registration; before any account is open they answer "nothing".
void registerAreaSessionFacts();
