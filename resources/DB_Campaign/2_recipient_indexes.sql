-- A campaign holds up to a million recipients. The routing preparation looks up the
-- unassigned ones and the sending engine the ones of a send, both by Send_ID; a test
-- send matches the testers' addresses to recipients without regard to case, by the
-- very expression of that join. A reset of the table creates both again.
CREATE INDEX IF NOT EXISTS Recipient_Send_ID ON Recipient (Send_ID);
CREATE INDEX IF NOT EXISTS Recipient_Address ON Recipient (lower(LocalPart || '@' || Domain));
