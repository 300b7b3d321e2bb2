proc valve
