proc pump
